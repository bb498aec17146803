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
extern char g_errorCaption[256];  // the title of the failure box: the latest failure's text

int InitDisplay();
int ShutdownDisplay(int code);
HRESULT PresentFrame();
void PresentIfReady();
void LogDisplayError(HRESULT result);
