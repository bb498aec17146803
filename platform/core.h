// core.h -- what the platform core offers its hosts (and, through the test host, its tests):
// input into the message queue, the modal loop, mixed audio, and a look at its live objects.
// The engine never includes this.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A key went down (repeat: it was already down) or up. system: Alt is held, or the key is F10 or
// Alt itself, so it arrives as WM_SYSKEYDOWN or WM_SYSKEYUP.
void PlatformPostKey(UINT virtualKey, bool down, bool system, bool repeat);
// The user asked to close the window (the close button, SIGINT): WM_CLOSE goes to it.
void PlatformPostClose();
// A modal box's loop: dispatch every waiting message to its window; a quit stays pending.
void PlatformDispatchWaiting();
// While HostMessageBox runs: the owner window that MessageBoxA was given (null for none).
HWND PlatformMessageBoxOwner();

// The audio output pulls frames interleaved left, right, at the rate HostOpenAudio gave.
void PlatformMixAudio(int16_t* out, int frames);

// A surface's memory is gone: its calls fail with DDERR_SURFACELOST until Restore.
void PlatformSetSurfaceLost(IDirectDrawSurface* surface);

// Objects the platform has handed out and that are not yet released, closed or freed.
struct PlatformLiveCounts {
    int windows;
    int directDraws;
    int surfaces;
    int palettes;
    int directSounds;
    int soundBuffers;
    int mmioFiles;
    int globalBlocks;
    int total() const {
        return windows + directDraws + surfaces + palettes + directSounds + soundBuffers + mmioFiles +
               globalBlocks;
    }
};
PlatformLiveCounts PlatformLiveObjects();

// The ShowCursor display counter: the cursor shows while it is 0 or more.
int PlatformCursorCount();
