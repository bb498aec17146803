// expand.h -- turning a finished 8-bit frame into 32-bit pixels through its palette, as a host
// does when it shows the frame.
#pragma once

#include <cstdint>

#include "platform/ddraw.h"

// The 256 palette entries as 0xAARRGGBB words, alpha opaque; rebuilt only when the palette changes.
void BuildPaletteTable(const PALETTEENTRY* palette, uint32_t* table);

// Writes width by height 32-bit pixels to out (outPitch bytes per row) from the indexes at pixels
// (pitch bytes per row). out may be memory that is written only, such as a locked texture.
void ExpandFrame(const uint8_t* pixels, int pitch, int width, int height, const uint32_t* table,
                 uint32_t* out, int outPitch);
