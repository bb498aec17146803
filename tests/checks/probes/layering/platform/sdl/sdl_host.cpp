// A host reaching into another host.
#include <SDL.h>
#include "platform/testing/testhost.h"
