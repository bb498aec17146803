// winmain.h -- the entry point, the window, the message loop and the frame-rate report.
#pragma once

#include <cstdint>

#include "common/program.h"
#include "platform/platform.h"

extern uint32_t g_frameCount;
extern uint32_t g_firstFrame;
extern uint32_t g_startTime;
extern uint32_t g_endTime;

// Registers the class (unless previousInstance), creates the window and runs the message loop,
// with a game pass whenever no message waits. Returns WM_QUIT's code: 0, or 1 when the display
// never came up (after its box); 1 when no window was made.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
// Registers "BasicWClass" with MainWindowProc; 0 on failure.
ATOM RegisterMainWindowClass(HINSTANCE instance);
// Creates g_mainWindow centred on the screen, opens debug.txt, brings the display up and makes
// g_backImage; a failure after the window posts WM_CLOSE. 0 only when the window cannot be made.
int CreateMainWindow(HINSTANCE instance, int showCommand);
// Keys into the key table; Escape or F12 starts the shut-down (once, outside a game pass), F5
// pauses the title or the scene; WM_DESTROY posts the quit.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Prints and shows in a box the frames counted between g_startTime and g_endTime per second.
void ShowFrameRate();
