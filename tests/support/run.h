// run.h -- starts the program's entry point on the test host, as the real host's main() does.
// Inline, so that only the tests that start the whole program link all of it.
#pragma once

#include "app/winmain.h"

inline int RunWinMain() {
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}
