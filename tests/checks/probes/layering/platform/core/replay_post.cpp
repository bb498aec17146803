// A player that posts into the queue and dispatches it itself, calling back up into the loop.
#include "platform/core/replay_shared.h"
#include "platform/core/win32_input.h"
#include "platform/core/win32_window.h"
#include "platform/hosts/services.h"
