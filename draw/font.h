// font.h -- the built-in 8 by 8 font and the sprite sheets built from it.
#pragma once

#include <cstdint>

#include "draw/sprite.h"

struct RgbColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// 256 glyphs of 8 rows; bit 7 of a row is its leftmost pixel.
extern const uint8_t g_fontGlyphs[256 * 8];

// 256 frames of 8 * xScale by 8 * yScale pixels: set glyph bits in the palette entry nearest
// foreground, the rest in the entry nearest background (a black background is index 0, the colour
// key). Scales run from 1 to 64, and the sheet must fit one surface; null otherwise or on failure.
// The caller frees the sheet with FreeSpriteSheet.
SpriteSheet* BuildFontSheet(int xScale, int yScale, RgbColour foreground, RgbColour background);
