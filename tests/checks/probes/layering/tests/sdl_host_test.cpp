// The SDL host test may have both.
#include <SDL.h>
#include "platform/sdl/sdl_keys.h"
#include "platform/testing/probe.h"
