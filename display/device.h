// device.h -- the display device: start-up, presenting a frame, fatal failures and the error log.
#pragma once

#include "platform/platform.h"

// Codes of fatal display failures; 255 shuts the display down quietly.
enum DisplayError : int {
    kErrorLoadSprites = 1,
    kErrorCreateDirectDraw = 2,
    kErrorSetCooperative = 3,
    kErrorSetDisplayMode = 4,
    kErrorCreateFrontBuffer = 5,
    kErrorAttachBackBuffer = 6,
    kErrorLoadBitmap = 7,
    kErrorLoadPalette = 8,
    kErrorCreateBitmapSurface = 9,
    kErrorBlitToBackBuffer = 12,
    kErrorFlipBuffers = 13,
    kErrorInitDirectSound = 14,
    kErrorDirectSoundCooperative = 15,
    kErrorOpenSoundList = 16,
    kErrorOpenWavFile = 17,
    kShutdownQuietly = 255,
};

extern IDirectDraw2* g_directDraw;
extern IDirectDrawSurface* g_primarySurface;
extern IDirectDrawSurface* g_backBuffer;  // non-null exactly while presenting is possible
extern IDirectDrawPalette* g_palette;

// Hides the cursor and brings up the device on g_mainWindow: exclusive 640 by 480 by 8 with one back
// buffer. 1 on success; on a failure ShutdownDisplay's 0, after its box.
int InitDisplay();
// Deletes the sound bank, releases the display objects, shows the cursor and, for a code below
// kShutdownQuietly, the failure box titled with the code's text. Always 0.
int ShutdownDisplay(int code);
// Copies g_backImage's surface into the back buffer and flips; DDERR_GENERIC when there is no
// device or frame image, else the flip's result.
HRESULT PresentFrame();
// PresentFrame while the display is up; nothing otherwise.
void PresentIfReady();
// Writes the result's line (or " No Recognized Error.") to the debug log, when it is open.
void LogDisplayError(HRESULT result);
