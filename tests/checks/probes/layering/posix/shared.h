// Shares a piece with the engine and the core: it may not lean on either.
#include <fcntl.h>
#include "platform/platform.h"
#include "common/files.h"
