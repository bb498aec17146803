// The core reaching into a host and up into the engine; the seam it may use.
#include "platform/probe/probe.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "display/device.h"
