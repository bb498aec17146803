// The API reaching into the core and the seam.
#include "platform/wintypes.h"
#include "platform/core/blit.h"
#include "platform/hosts/host.h"
