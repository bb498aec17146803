// win32_internal.h -- what the window module offers the rest of the platform core.
#pragma once

#include "platform/wintypes.h"

// Whether the handle is a window that exists (created and not yet destroyed).
bool PlatformIsWindow(HWND window);
