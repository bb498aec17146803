// program.h -- what the engine reads of the program that runs it: the window, the frame image it
// draws into and the log. The program's start-up (its WinMain) sets them: the display comes up on
// g_mainWindow, PresentFrame shows g_backImage, and display problems are written to g_debugLog.
#pragma once

#include <cstdio>

#include "platform/platform.h"

struct Image;  // display/image.h: the engine's pictures

extern HWND g_mainWindow;   // the window the display and the sound device belong to
extern FILE* g_debugLog;    // debug.txt, or null while it is not open
extern Image* g_backImage;  // the 640 by 480 frame image that PresentFrame shows
