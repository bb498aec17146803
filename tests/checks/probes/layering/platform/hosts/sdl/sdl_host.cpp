// A host reaching into another host, into the core's private headers and up into the engine.
#include <SDL.h>
#include "platform/hosts/testing/testhost.h"
#include "platform/core/mixer.h"
#include "platform/hosts/core.h"
#include "app/winmain.h"
