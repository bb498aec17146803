// A seam that includes the platform records.
#include <cstdint>

#include "platform/ddraw.h"
