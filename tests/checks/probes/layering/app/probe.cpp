// Breaks the layering rules on purpose: the layering check must name each bad line.
#include "platform/platform.h"
#include "platform/win32.h"
#include <SDL.h>
#include "platform/hosts/testing/testhost.h"
#include "entry/sdl/folders.h"
