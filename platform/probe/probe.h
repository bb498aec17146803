// probe.h -- what the platform core shows a test double and the tests, and nothing else: the one
// hook through which the core asks a double for injected failures and padded pitches, the counts
// of its live objects, the cursor counter, lost surfaces and a box's owner. The core implements
// these; no real host needs them.
#pragma once

#include <cstdint>

#include "platform/probe/faults.h"
#include "platform/platform.h"

// What the core asks an installed test double. Either pointer may be null.
struct PlatformTestHooks {
    // Asked first by every call in faults.h: 0 to go on, or the failure code to return now.
    int32_t (*fault)(FaultPoint call);
    // The row pitch in bytes for a new surface of this width; at least the width.
    int (*surfacePitch)(int width);
};
// Installs the hooks (kept by pointer, so they must outlive every platform call); null removes them.
void PlatformSetTestHooks(const PlatformTestHooks* hooks);

// A surface's memory is gone: its calls fail with DDERR_SURFACELOST until Restore.
void PlatformSetSurfaceLost(IDirectDrawSurface* surface);

// While HostMessageBox runs: the owner window that MessageBoxA was given (null for none).
HWND PlatformMessageBoxOwner();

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

// The disk a recording is written to has room for a file of this many bytes: a write past them
// fails as on a full disk, having written what fitted. Negative (the default): no limit.
void PlatformSetRecordingSpace(int64_t bytes);
