// command_line.cpp -- --help, --version and the hint for anything else.
#include "platform/hosts/sdl/command_line.h"

#include <cstring>

#ifndef SEAGAME_VERSION
#define SEAGAME_VERSION "unknown"
#endif

namespace {

const char kHelp[] =
    "Sea Scroll: a sea that scrolls without end, a ship to steer and a line of text, with sound.\n"
    "\n"
    "usage: demo [--help | --version]\n"
    "\n"
    "Keys:\n"
    "  F1             start, on the title screen\n"
    "  arrow keys     steer the ship\n"
    "  F5, F4         pause, resume\n"
    "  Escape or F12  end the run: a box reports the frame rate; dismiss it and the program ends\n"
    "  Alt+Enter      switch between full screen and a window\n"
    "\n"
    "Files, in the working directory:\n"
    "  reads   ship.bmp (the ship and the screen palette), sea.bmp (the sea),\n"
    "          sounds.txt (one WAV file name per line) and the WAV files it names\n"
    "  writes  debug.txt (display problems met while drawing; emptied at every start)\n"
    "\n"
    "Environment:\n"
    "  SEAGAME_WINDOWED=1  start in a window instead of full screen\n"
    "  SEAGAME_REFRESH=N   frames a second (default 60; 0 as fast as the machine goes)\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  choose SDL's display and sound drivers\n";

// An answer that could not be written (a full disk, say) is a failure, and said so.
int Written(FILE* out, FILE* err) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    std::fputs("demo: could not write to standard output\n", err);
    return 1;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err) {
    if (argc < 2) return -1;
    const char* arg = argv[1];
    if (argc == 2 && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
        std::fputs(kHelp, out);
        return Written(out, err);
    }
    if (argc == 2 && std::strcmp(arg, "--version") == 0) {
        std::fprintf(out, "Sea Scroll %s\n", SEAGAME_VERSION);
        return Written(out, err);
    }
    // The first argument that is not one of those, or the second of two that each stand alone.
    const char* bad = argv[2];
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") && std::strcmp(argv[i], "-h") &&
            std::strcmp(argv[i], "--version")) {
            bad = argv[i];
            break;
        }
    }
    std::fprintf(err, "demo: unknown argument '%s'; try 'demo --help'\n", bad);
    return 2;
}
