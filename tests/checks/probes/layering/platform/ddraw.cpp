// The core reaching into a host.
#include "platform/testing/probe.h"
#include "platform/sdl/sdl_host.h"
