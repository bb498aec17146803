// options.cpp -- the rows of the program's options and environment variables.
#include "entry/sdl/options.h"

// Two constant tables of text, one for the options and one for the environment variables, each
// with its length beside it. A row fills Setting's fields in order (name, value, also, help), with
// an empty string where there is nothing to say. Rows carry no handler, so adding one changes what
// is listed, not what the program accepts. The header declares the tables extern; without that, a
// const array at this level would be private to this file.
const Setting kOptions[] = {
    {"--data", "DIR", "", "read the game's files from DIR (also written --data=DIR)"},
    {"--record", "FILE", "",
     "write the run into FILE: every key, the clock, each box's answer, and a check of every frame shown"},
    {"--play", "FILE", "",
     "play a recorded run back in the window, at its pace; says whether every frame matched (status 0) or "
     "which first differed (status 1)"},
    {"--timedemo", "FILE", "", "play it back as fast as the machine goes and say the frame rate"},
    {"--watch", "", "",
     "read the game's pictures and sounds again when their files change, so that a picture saved in an "
     "editor shows in the next frame (not while recording or playing back)"},
    {"--gif", "FILE", "",
     "with --play or --timedemo: write every frame of the replay into FILE, an animated GIF at the run's "
     "pace; FILE is written only when every frame matched"},
    {"--help", "", "-h", "print this help and exit"},
    {"--version", "", "", "print the version and exit"},
};
// The header gives the array no length, so the count has to be taken here, where the rows are in
// view: eight rows, so the whole is eight times the size of one.
const size_t kOptionCount = sizeof kOptions / sizeof kOptions[0];

// Neighbouring literals join with nothing between them, so each piece of a long help text but the
// last ends in its own space. A comma left out between two fields joins them the same way, and the
// row is then left with a null help.
const Setting kEnvironment[] = {
    {"SEAGAME_DATA", "DIR", "", "the folder of the game's files, as --data"},
    {"SEAGAME_WINDOWED", "N", "",
     "start in a window N times 640 by 480 (1 to 16) instead of full screen; any other value gets a line "
     "and full screen"},
    {"SEAGAME_SCALE", "integer", "",
     "scale the picture by whole multiples only, with black bars; by default it fills the window, its "
     "pixels kept square; any other value gets a line"},
    {"SEAGAME_REFRESH", "N", "",
     "frames a second (default 60; 0 as fast as the machine goes); a rate other than the display's turns "
     "vsync off"},
    {"SEAGAME_RENDER", "gpu|software", "",
     "show frames through SDL's accelerated renderer, or through the window's own surface; by default "
     "the GPU where GL runs on one, the surface where it runs on the processor (llvmpipe), is missing, or "
     "the machine has no GPU; gpu is tried even where ulimit -v is below what GL needs, with a line saying "
     "so"},
    {"SEAGAME_XSHM", "0", "",
     "on X11, put the window's surface through SDL's own update rather than the program's MIT-SHM put"},
    {"SEAGAME_VERBOSE", "1", "", "say on standard error which way frames are shown and put, and why"},
    {"SEAGAME_WATCH", "1", "", "as --watch"},
    {"XDG_STATE_HOME", "", "", "where debug.txt goes when it does not go beside the data"},
    {"XDG_CONFIG_HOME", "", "",
     "where the player's settings are kept (the sound's volume and mute, the window's size and full "
     "screen), in settings.txt in the program's folder under it; by default under ~/.config"},
    {"XDG_PICTURES_DIR", "", "",
     "where the screen's PNGs and GIFs go, in a folder named after the game "
     "(by default ~/Pictures)"},
    {"SDL_VIDEODRIVER", "", "", "choose SDL's display driver"},
    {"SDL_AUDIODRIVER", "", "", "choose SDL's sound driver"},
};
const size_t kEnvironmentCount = sizeof kEnvironment / sizeof kEnvironment[0];
