// A test-host test reaching into SDL.
#include <SDL.h>
#include "platform/sdl/sdl_keys.h"
#include "platform/testing/testhost.h"
