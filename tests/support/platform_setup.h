// platform_setup.h -- bringing the platform up the way the program does, for tests, benchmarks,
// fuzz targets and tools: a window, a display device, the records its calls take, and the
// program's message loop.
#pragma once

#include <functional>

#include "platform/platform.h"

// A 640 by 480 popup window whose class calls procedure (each procedure's class is registered on
// first use); null when the platform refuses the class or the window.
HWND MakeTestWindow(WNDPROC procedure = DefWindowProcA);
// DirectDrawCreate and its IDirectDraw2; null when either fails.
IDirectDraw2* MakeTestDevice();
// A device in exclusive 640 by 480 by 8 mode on window, as the program sets it up; null on failure.
IDirectDraw2* MakeExclusiveDevice(HWND window);

// The flipping chain's description: a primary surface with one back buffer.
DDSURFACEDESC PrimaryDesc();
// An offscreen plain surface of width by height.
DDSURFACEDESC OffscreenDesc(DWORD width, DWORD height);
// A colour fill's effects record.
DDBLTFX FillFx(DWORD colour);

// The program's loop: a message waiting is taken with GetMessageA, translated and dispatched
// (onMessage sees it first); with none, idle runs a pass and returns false to end the loop.
// Returns WM_QUIT's code, or -1 when idle ended the loop.
int RunMessageLoop(const std::function<bool()>& idle, const std::function<void(const MSG&)>& onMessage = {});
