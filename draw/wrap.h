// wrap.h -- drawing a picture shifted with wrap-around, whole or in independently scrolling bands.
#pragma once

#include <cstdint>

#include "draw/sprite.h"

// Draws picture on target shifted with wrap-around through clip, in mode and colourKey as DrawImage
// does. Row offsets shift horizontally, column offsets vertically. One of each shifts the whole
// picture on both axes, and clip may be null. Otherwise the axis with the offsets (or with more
// than one) is cut into that many bands, each shifted by its own offset, and a single offset of
// the other axis shifts the whole; this needs a clip. Both counts above 1, missing offsets and
// empty pictures draw nothing.
void DrawWrapped(Image* target, Image* picture, int rowCount, const int* rowOffsets, int columnCount,
                 const int* columnOffsets, const ClipRect* clip, unsigned mode, uint32_t colourKey);
