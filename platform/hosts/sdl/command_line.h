// command_line.h -- the demo's command line, answered before anything starts.
#pragma once

#include <cstdio>

// --help or -h prints what the program is and how to use it (0), --version prints the version
// (0), anything else prints a hint to --help on err (2). With no arguments: -1, run the program.
int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err);
