// A test-host test reaching into SDL.
#include <SDL.h>
#include "platform/hosts/sdl/sdl_input_keys.h"
#include "platform/hosts/testing/testhost.h"
