// live.cpp -- the live-object counts that leak checks read through PlatformLiveObjects.
#include "platform/core/live.h"

PlatformLiveCounts g_live = {};

PlatformLiveCounts PlatformLiveObjects() {
    return g_live;
}
