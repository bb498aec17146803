// command_line.h -- the program's command line, read before anything starts.
#pragma once

#include <cstdio>

#include "entry/sdl/folders.h"

struct CommandLine {
    const char* data = nullptr;      // --data DIR
    bool help = false;               // --help or -h: answer with PrintHelp once the folders are chosen
    const char* record = nullptr;    // --record FILE: write the run into FILE
    const char* play = nullptr;      // --play FILE: play a recorded run back in the window
    const char* timedemo = nullptr;  // --timedemo FILE: play it back as fast as the machine goes
    bool watch = false;              // --watch: read changed pictures and sounds again
    const char* gif = nullptr;       // --gif FILE: with --play or --timedemo, every frame into FILE
};

// Reads --data DIR (or --data=DIR), --help or -h, --version, --watch, one of --record, --play and
// --timedemo FILE (or =FILE), and --gif FILE with --play or --timedemo. -1: go on (to run the program or,
// with help set, to answer it); otherwise the exit status, after printing the version (0) or a
// hint to --help on err for anything else (2).
int ReadCommandLine(int argc, char** argv, CommandLine* line, FILE* out, FILE* err);
// Prints what the program is, its keys, the folders it uses (those chosen now among them) and its
// environment. 0, or 1 with a line on err when it could not be written.
int PrintHelp(const FolderChoice& folders, FILE* out, FILE* err);
// The program's version, as --version says it and recordings carry it.
const char* ProgramVersion();
