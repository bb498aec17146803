// A window module that turns the mouse into messages itself, reaching up into the window's input.
#include "platform/core/win32_window.h"
#include "platform/core/win32_input.h"
#include "platform/win32.h"
