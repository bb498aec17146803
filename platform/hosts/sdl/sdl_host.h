// sdl_host.h -- what the SDL host shows of itself to its main() and its tests.
#pragma once

#include <SDL.h>

// Starts SDL's video on a display a person can see. False, with a line on standard error, when
// none is reachable and SDL would fall back on a driver that shows nothing (unless SDL_VIDEODRIVER
// asks for that driver by name).
bool SdlHostStartVideo();

// The window HostOpenWindow made, or null; tests read its renderer's pixels back.
SDL_Window* SdlHostWindow();

// Gives the window the program's icon, from icon.bmp in the current folder when it is there.
void SdlHostSetWindowIcon(SDL_Window* window);

// Where the player's settings (the sound's volume and mute, the window's size and full screen)
// are kept between runs: read now, written whenever the player changes one. Without a call
// nothing is kept.
void SdlHostUseSettings(const char* path);
