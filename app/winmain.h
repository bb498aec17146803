// winmain.h -- the entry point, the window, the message loop and the frame-rate report.
#pragma once

#include <cstdint>
#include <cstdio>

#include "display/image.h"
#include "platform/platform.h"

extern HWND g_mainWindow;
extern FILE* g_debugLog;  // debug.txt, or null while it is not open
extern Image* g_backImage;
extern uint32_t g_frameCount;
extern uint32_t g_firstFrame;
extern uint32_t g_startTime;
extern uint32_t g_endTime;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
ATOM RegisterMainWindowClass(HINSTANCE instance);
int CreateMainWindow(HINSTANCE instance, int showCommand);
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void ShowFrameRate();
