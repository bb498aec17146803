// help.h -- Flotsam's name and the first part of its --help, for entry/sdl/command_line.cpp, which
// includes it inside its own anonymous namespace when the program is built with SEAGAME_HELP.
#pragma once

// Constant text for the help: the program's title and name, and two blocks that are already broken
// into lines and aligned in columns by hand. kHelpIntro ends with a blank line and kHelpStart
// begins with one, so whatever is printed between them stands apart on both sides.
const char kProgramTitle[] = "Flotsam";
const char kProgramName[] = "flotsam";

const char kHelpIntro[] =
    "Flotsam: catch the cargo a wreck spills, keep your boat from under the cannonballs.\n"
    "\n";

// The figures are typed in, not taken from the rules: 10, 25 and 100 are what ItemPoints returns,
// and three cannonballs is kStartLives. A change to either in the round's code needs the same
// change here.
const char kHelpStart[] =
    "\n"
    "Keys:\n"
    "  F1             start, on the title and after a round has ended\n"
    "  Left, Right    move the boat: crates 10, barrels 25, chests 100; three cannonballs sink it\n"
    "  F5, F4         pause, resume\n"
    "  Escape or F12  leave; the best score of the run goes to standard output\n"
    "  Alt+Enter      switch between full screen and a window\n"
    "  F6, F7, F8     the sound quieter, louder, muted or heard again (kept for the next run)\n"
    "\n"
    "A game controller, plugged in before or while the game runs:\n"
    "  D-pad or left stick  move the boat (the arrow keys)\n"
    "  A                    start (F1)\n"
    "  Start                start, pause while playing, resume while paused\n"
    "  Back (Select)        leave (Escape); answers a box, as Return does\n"
    "\n"
    "Files:\n"
    "  reads   sky.bmp (the sky and the sea, and the screen palette), boat.bmp, items.bmp,\n"
    "          sounds.txt (one WAV file name per line) and the WAV files it names, from the\n"
    "          first of: the folder given by --data DIR or SEAGAME_DATA; the current folder,\n"
    "          when it holds sky.bmp; the program's own folder\n"
    "  writes  debug.txt (display problems met while drawing; emptied at every start), beside\n"
    "          the data when that is the current folder and can be written, otherwise in\n"
    "          $XDG_STATE_HOME/sea-scroll/ (by default ~/.local/state/sea-scroll/)\n";
