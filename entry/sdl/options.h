// options.h -- the program's command-line options and the environment variables it reads, in one
// list: --help prints it, and a test holds the man page and the README to it (each names every row,
// and nothing the list lacks). A new option or variable is a row here and a line in each of those.
#pragma once

#include <cstddef>

struct Setting {
    const char* name;   // "--data", "SEAGAME_WINDOWED"
    const char* value;  // what follows it ("DIR": --data DIR; "N": SEAGAME_WINDOWED=N), or ""
    const char* also;   // another spelling ("-h" for --help), or ""
    const char* help;   // what it does, in words that PrintHelp wraps
};

// The options. --help and --version stand alone: one of them, and no other word but options with
// a value.
extern const Setting kOptions[];
extern const size_t kOptionCount;
// The environment variables.
extern const Setting kEnvironment[];
extern const size_t kEnvironmentCount;
