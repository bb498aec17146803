// win32_internal.h -- what the window module offers the rest of the platform core.
#pragma once

#include "platform/wintypes.h"

// Whether the handle is a window that exists (created and not yet destroyed).
bool PlatformIsWindow(HWND window);

// A key or the window's close goes into the queue, as the host's PlatformPostKey and
// PlatformPostClose put them, but without asking whether a replay takes the host's input.
void PostKeyMessage(int virtualKey, bool down, bool altHeld, bool repeat);
void PostCloseMessage();
