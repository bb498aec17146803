// A host reaching into another host and into the core's private headers.
#include <SDL.h>
#include "platform/hosts/testing/testhost.h"
#include "platform/core/mixer.h"
#include "platform/hosts/core.h"
