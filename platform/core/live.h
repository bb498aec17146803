// live.h -- the platform core's count of the objects it has handed out and not yet got back.
// Every module of the core bumps its field when it creates an object and lowers it when the
// object is released, closed or freed; PlatformLiveObjects (platform/probe/probe.h) reports the whole
// record.
#pragma once

#include "platform/probe/probe.h"

// Touched only on the engine's thread (objects are created and released there).
extern PlatformLiveCounts g_live;
