// device.cpp -- the display device: exclusive 640x480x8 with one back buffer, presenting a frame,
// the fatal failure box and the DirectDraw result lines of the debug log.
#include "display/device_internal.h"

#include <cstdio>
#include <cstring>

#include "common/asset_watch.h"
#include "common/report.h"
#include "common/program.h"
#include "display/image.h"
#include "sound/sounds.h"

IDirectDraw2* g_directDraw = nullptr;
IDirectDrawSurface* g_primarySurface = nullptr;
IDirectDrawSurface* g_backBuffer = nullptr;
IDirectDrawPalette* g_palette = nullptr;
char g_errorCaption[256] = "";

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenBits = 8;
// A frame time of the 60 Hz display the program was made for, in milliseconds.
constexpr DWORD kFrameMs = 1000 / 60;

bool s_lossLogged = false;   // "Surface Lost." is in the log for the loss that lasts
bool s_frameLost = false;    // the last frame could not be shown: its surfaces stayed lost
bool s_restPending = false;  // and the pass after it has not rested yet
DWORD s_frameLostAt = 0;     // when that was found, on the millisecond clock

struct ResultLine {
    HRESULT result;
    const char* line;
};

constexpr ResultLine kResultLines[] = {
    {DDERR_UNSUPPORTED, "DDERR_UNSUPPORTED.\n"},     {DDERR_GENERIC, "DDERR_GENERIC.\n"},
    {DDERR_INVALIDPARAMS, "DDERR_INVALIDPARAMS.\n"}, {DDERR_INVALIDCLIPLIST, "DDERR_INVALIDCLIPLIST.\n"},
    {DDERR_INVALIDOBJECT, "DDERR_INVALIDOBJECT.\n"}, {DDERR_INVALIDRECT, "DDERR_INVALIDRECT.\n"},
    {DDERR_NOALPHAHW, "DDERR_NOALPHAHW.\n"},         {DDERR_NOCLIPLIST, "DDERR_NOCLIPLIST.\n"},
    {DDERR_NOMIRRORHW, "DDERR_NOMIRRORHW.\n"},       {DDERR_NORASTEROPHW, "DDERR_NORASTEROPHW.\n"},
    {DDERR_NOROTATIONHW, "DDERR_NOROTATIONHW.\n"},   {DDERR_NOSTRETCHHW, "DDERR_NOSTRETCHHW.\n"},
    {DDERR_NOZBUFFERHW, "DDERR_NOZBUFFERHW.\n"},     {DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY.\n"},
    {DDERR_SURFACELOST, "DDERR_SURFACELOST.\n"},     {DDERR_NOBLTHW, "DDERR_NOBLTHW.\n"},
    {DDERR_NODDROPSHW, "DDERR_NODDROPSHW.\n"},
};

// The box title for a failure code; null for the codes that keep the previous title.
const char* ErrorText(int code) {
    switch (code) {
        case kErrorLoadSprites:
            return "Couldn't Load Sprites!";
        case kErrorCreateDirectDraw:
            return "Couldn't Create DirectDraw!";
        case kErrorSetCooperative:
            return "Couldn't Set Cooperative!";
        case kErrorSetDisplayMode:
            return "Couldn't Set Display Mode!";
        case kErrorCreateFrontBuffer:
            return "Couldn't Create Front Buffer!";
        case kErrorAttachBackBuffer:
            return "Couldn't Attach Back Buffer!";
        case kErrorLoadBitmap:
            return "Couldn't Load Bitmap!";
        case kErrorLoadPalette:
            return "Couldn't Load Palette!";
        case kErrorCreateBitmapSurface:
            return "Couldn't Create Bitmap Surface!";
        case kErrorBlitToBackBuffer:
            return "Couldn't Blit To Back Buffer!";
        case kErrorFlipBuffers:
            return "Couldn't Flip Buffers!";
        case kErrorInitDirectSound:
            return "Couldn't init DirectSound";
        case kErrorDirectSoundCooperative:
            return "Couldn't init DirectSound Cooperative level!";
        case kErrorOpenSoundList:
            return "Couldn't open sound list!";
        case kErrorOpenWavFile:
            return "Couldn't open WAV file!";
        default:
            return nullptr;
    }
}

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace

int InitDisplay() {
    ShowCursor(FALSE);

    IDirectDraw* first = nullptr;
    if (DirectDrawCreate(nullptr, &first, nullptr) != DD_OK) return ShutdownDisplay(kErrorCreateDirectDraw);
    HRESULT queried = first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&g_directDraw));
    first->Release();
    if (queried != DD_OK) {
        // A refused query leaves nothing to release; never trust what it wrote.
        g_directDraw = nullptr;
        return ShutdownDisplay(kErrorCreateDirectDraw);
    }

    if (g_directDraw->SetCooperativeLevel(g_mainWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK)
        return ShutdownDisplay(kErrorSetCooperative);
    if (g_directDraw->SetDisplayMode(kScreenWidth, kScreenHeight, kScreenBits, 0, 0) != DD_OK)
        return ShutdownDisplay(kErrorSetDisplayMode);

    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (g_directDraw->CreateSurface(&desc, &g_primarySurface, nullptr) != DD_OK) {
        g_primarySurface = nullptr;
        return ShutdownDisplay(kErrorCreateFrontBuffer);
    }

    DDSCAPS backCaps;
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (g_primarySurface->GetAttachedSurface(&backCaps, &g_backBuffer) != DD_OK) {
        g_backBuffer = nullptr;
        return ShutdownDisplay(kErrorAttachBackBuffer);
    }

    DDCOLORKEY key;
    key.dwColorSpaceLowValue = 0;
    key.dwColorSpaceHighValue = 0;
    g_primarySurface->SetColorKey(DDCKEY_SRCBLT, &key);
    return 1;
}

int ShutdownDisplay(int code) {
    if (g_sounds) {
        delete g_sounds;
        g_sounds = nullptr;
    }
    ReleaseAndClear(g_backBuffer);
    ReleaseAndClear(g_primarySurface);
    ReleaseAndClear(g_palette);
    ReleaseAndClear(g_directDraw);

    if (const char* text = ErrorText(code)) std::snprintf(g_errorCaption, sizeof g_errorCaption, "%s", text);
    ShowCursor(TRUE);
    // The device is gone already, so the box appears on the desktop.
    if (code < kShutdownQuietly) {
        WriteBoxLine(g_errorCaption, "Game Failed.", nullptr);
        MessageBoxA(GetFocus(), "Game Failed.", g_errorCaption, MB_OK);
    }
    return 0;
}

namespace {

// The frame into the back buffer and onto the screen. A copy that meets a lost surface flips
// nothing, so that no stale frame is shown.
HRESULT CopyAndFlip() {
    HRESULT copied =
        g_backBuffer->BltFast(0, 0, g_backImage->surface, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
    if (copied == DDERR_SURFACELOST) return copied;
    return g_primarySurface->Flip(nullptr, DDFLIP_WAIT);
}

// Brings back what presenting needs after the display lost its surfaces (another program had the
// screen): the primary surface, which restores its back buffer with it, and the frame image.
bool RestoreLostDisplay() {
    if (g_primarySurface->IsLost() == DDERR_SURFACELOST) {
        LogSurfaceLost();
        HRESULT restored = RestoreSurface(g_primarySurface);
        // A display that was switched away from can come back in the desktop's mode (Wine leaves
        // it there), where the surfaces of the game's mode cannot be restored: once the window
        // has the focus again the game's mode is set again, never while the player is elsewhere.
        if (restored == DDERR_WRONGMODE && GetFocus() == g_mainWindow &&
            g_directDraw->SetDisplayMode(kScreenWidth, kScreenHeight, kScreenBits, 0, 0) == DD_OK)
            restored = RestoreSurface(g_primarySurface);
        if (restored != DD_OK) return false;
    }
    return RestoreLostImage(g_backImage);
}

}  // namespace

HRESULT PresentFrame() {
    // Without a device or a frame there is nothing to copy or show.
    if (!g_backBuffer || !g_primarySurface || !g_backImage || !g_backImage->surface) return DDERR_GENERIC;
    HRESULT result = CopyAndFlip();
    if (result == DDERR_SURFACELOST && RestoreLostDisplay()) result = CopyAndFlip();
    // No flip waited for the display: the next pass rests instead (RestWhileDisplayLost).
    s_frameLost = result == DDERR_SURFACELOST;
    s_restPending = s_frameLost;
    if (s_frameLost) s_frameLostAt = timeGetTime();
    // A frame shown again ends the loss: the next one is logged again.
    if (result == DD_OK) s_lossLogged = false;
    // Files changed on disk are read again now, for the next frame to show.
    ReloadChangedAssets();
    return result;
}

void LogSurfaceLost() {
    if (s_lossLogged) return;
    s_lossLogged = true;
    if (g_debugLog) std::fputs("Surface Lost.\n", g_debugLog);
}

HRESULT RestoreSurface(IDirectDrawSurface* surface) {
    HRESULT result = surface->Restore();
    // Restored outside the frames (a picture loaded or cleared): that loss is over too.
    if (result == DD_OK && !s_frameLost) s_lossLogged = false;
    return result;
}

void RestWhileDisplayLost() {
    if (!s_restPending) return;
    s_restPending = false;
    DWORD since = timeGetTime() - s_frameLostAt;  // wraps with the clock
    if (since < kFrameMs) Sleep(kFrameMs - since);
}

void PresentIfReady() {
    if (g_backBuffer) PresentFrame();
}

void LogDisplayError(HRESULT result) {
    if (!g_debugLog) return;
    const char* line = " No Recognized Error.\n";
    for (const ResultLine& entry : kResultLines)
        if (entry.result == result) line = entry.line;
    std::fputs(line, g_debugLog);
}
