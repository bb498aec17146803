// surfaces.h -- a surface's pixels read and written through a lock, row by row at the pitch the
// lock gives (which may be more than the width), as the engine's own writers do.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

// The whole surface, its width by height indexes row after row without padding; empty when it
// cannot be locked.
std::vector<uint8_t> ReadSurfacePixels(IDirectDrawSurface* surface);
// Writes width by height indexes, row after row; with padding 0 to 255 the bytes after each row
// get it too. False when the surface cannot be locked or the size is not the surface's.
bool WriteSurfacePixels(IDirectDrawSurface* surface, const std::vector<uint8_t>& pixels, int padding = -1);
// The padding bytes after each row, which no drawing may touch; empty when it cannot be locked.
std::vector<uint8_t> ReadSurfacePadding(IDirectDrawSurface* surface);
