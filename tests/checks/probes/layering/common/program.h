// The ground floor reaching up into the engine and into a host.
#include "platform/platform.h"
#include "common/files.h"
#include "display/image.h"
#include "platform/hosts/host.h"
