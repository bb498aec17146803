// The test hooks reaching into the core.
#include "platform/platform.h"
#include "platform/core/live.h"
