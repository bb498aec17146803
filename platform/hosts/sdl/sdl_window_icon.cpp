// sdl_window_icon.cpp -- the window's icon: the ship, from icon.bmp among the game's files (32 bits a
// pixel with alpha, which SDL reads by itself). Without the file the window simply has none.
#include "platform/hosts/sdl/sdl_host.h"

void SdlHostSetWindowIcon(SDL_Window* window) {
    SDL_Surface* icon = SDL_LoadBMP("icon.bmp");
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
