// main.cpp -- the demo's entry: answers its own command line, starts SDL on a real display, runs
// the program's WinMain on the SDL host, stops SDL.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <csignal>
#include <cstdio>

#include "app/winmain.h"
#include "platform/hosts/sdl/command_line.h"
#include "platform/hosts/sdl/sdl_host.h"

int main(int argc, char** argv) {
    // The program's own entry reads no command line: --help and the like are answered here.
    int answered = AnswerCommandLine(argc, argv, stdout, stderr);
    if (answered >= 0) return answered;
    // A closed standard output (demo | head) must not end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_SetMainReady();
    // Audio starts later, only when the program opens its sound device. SDL's own handlers turn
    // SIGINT and SIGTERM into a close request, so Ctrl-C shuts the program down in order.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "Sea Scroll: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (!SdlHostStartVideo()) {
        SDL_Quit();
        return 1;
    }
    // The platform has no module handles: the instance is null, as on the test host.
    char commandLine[] = "";
    int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    SDL_Quit();
    return result;
}
