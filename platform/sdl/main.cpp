// main.cpp -- the demo's entry: starts SDL, runs the program's WinMain on the SDL host, stops SDL.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/winmain.h"

int main(int argc, char** argv) {
    SDL_SetMainReady();
    // Audio starts later, only when the program opens its sound device. SDL's own handlers turn
    // SIGINT and SIGTERM into a close request, so Ctrl-C shuts the program down in order.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Sea Scroll: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // The program reads no command line, but it is passed on as Windows would.
    std::string commandLine;
    for (int i = 1; i < argc; i++) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // The platform has no module handles: the instance is null, as on the test host.
    int result = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
    SDL_Quit();
    return result;
}
