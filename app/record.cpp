// record.cpp -- the demo's record: its name, title, version, help and files (common/record.h).
#include "common/record.h"

#ifndef SEAGAME_VERSION
// Stands in only when the build defines no version. A build that does define one must pass it with
// its quotes, since the macro is used as a string in g_program.
#define SEAGAME_VERSION "unknown"
#endif

namespace {

const char kHelpIntro[] =
    "Sea Scroll: a sea that scrolls without end, a ship to steer and a line of text, with sound.\n"
    "\n";

// The literals join into one string, so each line needs its own \n. The keys are handled elsewhere
// and must be kept in step by hand: F1 in TitleTick, F4 in PausedTick, F5, Escape and F12 in
// MainWindowProc.
const char kHelpKeys[] =
    "\n"
    "Keys:\n"
    "  F1             start, on the title screen\n"
    "  arrow keys     steer the ship\n"
    "  F5, F4         pause, resume\n"
    "  Escape or F12  end the run: a box reports the frame rate; dismiss it and the program ends\n"
    "  Alt+Enter      switch between full screen and a window\n"
    "  F6, F7, F8     the sound quieter, louder, muted or heard again (kept for the next run)\n"
    "  Print Screen   save the screen as a PNG (also Ctrl+Shift+P)\n"
    "  Scroll Lock    start or stop a GIF of the screen, at most a minute (also Ctrl+Shift+G)\n"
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
    "          when it holds them; the installed data (../share/sea-scroll from the program's\n"
    "          folder); game/ beside the program, in a build tree. A folder given that holds\n"
    "          none of them is refused\n"
    "  writes  debug.txt (display problems met while drawing; emptied at every start), beside\n"
    "          the data when that is the current folder and can be written, otherwise in\n"
    "          $XDG_STATE_HOME/sea-scroll/ (by default ~/.local/state/sea-scroll/)\n"
    "  saves   the screen's PNGs and GIFs in $XDG_PICTURES_DIR/sea-scroll/ (by default\n"
    "          ~/Pictures/sea-scroll/)\n";

// The null pointer marks the end, so a new name goes before it. StartGame opens the same three
// names from its own literals, so a renamed file must change in both places.
const char* const kFiles[] = {"sounds.txt", "ship.bmp", "sea.bmp", nullptr};

}  // namespace

// The values are matched to fields by position: two strings swapped here would still compile.
// RunGame registers its window class under the name and captions the window with the title.
const ProgramRecord g_program = {
    "sea-scroll",                // name
    "Sea Scroll",                // title
    SEAGAME_VERSION,             // version: the project's
    "org.seascroll.sea_scroll",  // appId
    kHelpIntro,
    kHelpKeys,
    kFiles,
};
