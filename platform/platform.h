// platform.h -- everything the engine may call of the platform: windows and messages, the display
// device, the sound device, RIFF file reading, the input files it is told of and the input method.
// The engine includes this header and nothing else of the platform.
#pragma once

#include "platform/wintypes.h"
#include "platform/win32.h"
#include "platform/ddraw.h"
#include "platform/dsound.h"
#include "platform/mmio.h"
#include "platform/imm.h"
#include "platform/files.h"
