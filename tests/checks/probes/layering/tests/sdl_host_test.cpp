// The SDL host test may have both, and the core's private headers.
#include <SDL.h>
#include "platform/hosts/sdl/sdl_input_keys.h"
#include "platform/probe/probe.h"
#include "platform/core/expand.h"
