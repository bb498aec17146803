// The core reaching into a host; the seam it may use.
#include "platform/hosts/probe.h"
#include "platform/hosts/sdl/sdl_host.h"
