// wrap.h -- drawing a picture shifted with wrap-around, whole or in independently scrolling bands.
#pragma once

#include <cstdint>

#include "draw/sprite.h"

void DrawWrapped(Image* target, Image* picture, int rowCount, const int* rowOffsets, int columnCount,
                 const int* columnOffsets, const ClipRect* clip, unsigned mode, uint32_t colourKey);
