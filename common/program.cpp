// program.cpp -- the program's window, frame image and log, shared with the engine (common/program.h).
#include "common/program.h"

HWND g_mainWindow = nullptr;
FILE* g_debugLog = nullptr;
Image* g_backImage = nullptr;
