// web_keys.h -- the web host's key translation: DOM KeyboardEvent.code names into the platform's
// virtual-key codes. Private to platform/hosts/web/ (and its tests); plain C++, so it builds natively too.
#pragma once

#include "platform/win32.h"

// The virtual-key code of a physical key named by its event.code ("KeyA", "ArrowLeft", "F5"), or 0
// for a key the program has no code for (left to the browser). Codes follow the key's position, so
// letters do not move with the keyboard layout. A null name is 0.
UINT VirtualKeyFromCode(const char* code);
