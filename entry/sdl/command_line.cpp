// command_line.cpp -- --data, --help, --version and the hint for anything else.
#include "entry/sdl/command_line.h"

#include <cstring>

#ifndef SEAGAME_VERSION
#define SEAGAME_VERSION "unknown"
#endif
#ifndef SEAGAME_DATA_FROM_PROGRAM
#define SEAGAME_DATA_FROM_PROGRAM "../share/sea-scroll"
#endif

namespace {

const char kHelpStart[] =
    "Sea Scroll: a sea that scrolls without end, a ship to steer and a line of text, with sound.\n"
    "\n"
    "usage: sea-scroll [--data DIR] [--help | --version]\n"
    "\n"
    "Keys:\n"
    "  F1             start, on the title screen\n"
    "  arrow keys     steer the ship\n"
    "  F5, F4         pause, resume\n"
    "  Escape or F12  end the run: a box reports the frame rate; dismiss it and the program ends\n"
    "  Alt+Enter      switch between full screen and a window\n"
    "\n"
    "A game controller, plugged in before or while the game runs:\n"
    "  D-pad or left stick  steer the ship (the arrow keys)\n"
    "  A                    start, on the title screen (F1)\n"
    "  Start                start on the title, pause while running, resume while paused\n"
    "  Back (Select)        end the run (Escape); answers a box, as Return does\n"
    "\n"
    "Files:\n"
    "  reads   ship.bmp (the ship and the screen palette), sea.bmp (the sea),\n"
    "          sounds.txt (one WAV file name per line) and the WAV files it names, from the\n"
    "          first of: the folder given by --data DIR or SEAGAME_DATA; the current folder,\n"
    "          when it holds them; the installed data (" SEAGAME_DATA_FROM_PROGRAM
    " from the program's\n"
    "          folder); game/ beside the program, in a build tree\n"
    "  writes  debug.txt (display problems met while drawing; emptied at every start), beside\n"
    "          the data when that is the current folder and can be written, otherwise in\n"
    "          $XDG_STATE_HOME/sea-scroll/ (by default ~/.local/state/sea-scroll/)\n";

const char kHelpEnd[] =
    "\n"
    "Environment:\n"
    "  SEAGAME_DATA=DIR    the folder of the game's files, as --data\n"
    "  SEAGAME_WINDOWED=N  start in a window N times 640 by 480 instead of full screen\n"
    "  SEAGAME_SCALE=integer  scale the picture by whole multiples only, with black bars\n"
    "  SEAGAME_REFRESH=N   frames a second (default 60; 0 as fast as the machine goes); a rate\n"
    "                      other than the display's turns vsync off\n"
    "  SEAGAME_RENDER=gpu|software  show frames through SDL's accelerated renderer, or through\n"
    "                      the window's own surface; by default the GPU where GL runs on one,\n"
    "                      the surface where it runs on the processor (llvmpipe), is missing,\n"
    "                      or the machine has no GPU; gpu is tried even where ulimit -v is\n"
    "                      below what GL needs, with a line saying so\n"
    "  SEAGAME_VERBOSE=1   say on standard error which of those two was chosen, and why\n"
    "  XDG_STATE_HOME      where debug.txt goes when it does not go beside the data\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  choose SDL's display and sound drivers\n";

// An answer that could not be written (a full disk, say) is a failure, and said so.
int Written(FILE* out, FILE* err) {
    if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
    std::fputs("sea-scroll: could not write to standard output\n", err);
    return 1;
}

int Unknown(const char* argument, FILE* err) {
    std::fprintf(err, "sea-scroll: unknown argument '%s'; try 'sea-scroll --help'\n", argument);
    return 2;
}

}  // namespace

int ReadCommandLine(int argc, char** argv, CommandLine* line, FILE* out, FILE* err) {
    // --help and --version each stand alone: a second of them is as unknown as any other word.
    const char* alone = nullptr;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--data") == 0) {
            if (i + 1 >= argc) {
                std::fputs("sea-scroll: --data needs a folder; try 'sea-scroll --help'\n", err);
                return 2;
            }
            line->data = argv[++i];
        } else if (std::strncmp(arg, "--data=", 7) == 0) {
            line->data = arg + 7;
        } else if (!alone && (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h") ||
                              !std::strcmp(arg, "--version"))) {
            alone = arg;
        } else {
            return Unknown(arg, err);
        }
    }
    if (alone && std::strcmp(alone, "--version") == 0) {
        std::fprintf(out, "Sea Scroll %s\n", SEAGAME_VERSION);
        return Written(out, err);
    }
    line->help = alone != nullptr;
    return -1;
}

int PrintHelp(const FolderChoice& folders, FILE* out, FILE* err) {
    std::fputs(kHelpStart, out);
    std::fprintf(out, "  now     reads from %s (%s)\n", folders.data.c_str(), DataSourceName(folders.source));
    if (folders.log.empty())
        std::fprintf(out, "          writes %s/debug.txt\n", folders.data.c_str());
    else
        std::fprintf(out, "          writes %s/debug.txt\n", folders.log.c_str());
    std::fputs(kHelpEnd, out);
    return Written(out, err);
}
