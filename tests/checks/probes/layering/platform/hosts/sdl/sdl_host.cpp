// A host reaching into another host, into the core's private headers and up into the engine.
#include <SDL.h>
#include "platform/hosts/testing/testhost.h"
#include "platform/core/mixer.h"
#include "platform/hosts/services.h"
#include "app/winmain.h"
#include "platform/support/pacing.h"
#include "platform/probe/faults.h"
