// font.cpp -- the built-in font expanded into a two-colour sprite sheet of 256 frames.
#include "draw/font.h"

#include <cstring>
#include <new>

#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"

namespace {

// Far beyond any use (a 64x glyph is 512 pixels wide); keeps every size below in int range.
constexpr int kMaxFontScale = 64;
// The longest side a display surface can have. A sheet stacks 256 frames, so from a y scale of 9
// up it would be taller: such a sheet is refused before anything is made, because a surface that
// cannot be created shuts the whole display down.
constexpr int kMaxSurfaceSide = 16384;

// Writes every glyph into the pixel block, rows from the top, each glyph pixel as an
// xScale by yScale block.
void ExpandGlyphs(Image* image, int xScale, int yScale, uint8_t foreground, uint8_t background) {
    int row = 0;
    for (int c = 0; c < 256; ++c) {
        for (int r = 0; r < 8; ++r) {
            uint8_t bits = g_fontGlyphs[c * 8 + r];
            for (int copy = 0; copy < yScale; ++copy) {
                unsigned char* out = image->rows[row++];
                for (int bit = 7; bit >= 0; --bit) {
                    uint8_t colour = (bits >> bit) & 1 ? foreground : background;
                    for (int i = 0; i < xScale; ++i) *out++ = colour;
                }
            }
        }
    }
}

}  // namespace

SpriteSheet* BuildFontSheet(int xScale, int yScale, RgbColour foreground, RgbColour background) {
    if (xScale < 1 || yScale < 1 || xScale > kMaxFontScale || yScale > kMaxFontScale) return nullptr;
    if (256 * 8 * yScale > kMaxSurfaceSide) return nullptr;

    // Index 0 is the colour key that text is drawn with, so a black background is transparent.
    uint8_t foregroundIndex = (uint8_t)FindNearestColour(foreground.red, foreground.green, foreground.blue);
    uint8_t backgroundIndex = 0;
    if (background.red != 0 || background.green != 0 || background.blue != 0)
        backgroundIndex = (uint8_t)FindNearestColour(background.red, background.green, background.blue);

    SpriteSheet* sheet = new (std::nothrow) SpriteSheet();
    if (sheet == nullptr) return nullptr;
    sheet->frameCount = 256;
    sheet->frameHeight = 8 * yScale;
    // The sheet's rows are the frame width rounded up to a multiple of 32 pixels (32 for the scene's
    // 8-pixel frames); the columns past the frame are never drawn and stay 0, the colour key.
    int imageWidth = xScale % 4 == 0 ? 8 * xScale : (xScale / 4 + 1) * 32;

    sheet->image = CreateImage(imageWidth, 256 * sheet->frameHeight);
    if (sheet->image == nullptr) {
        delete sheet;
        return nullptr;
    }
    ExpandGlyphs(sheet->image, xScale, yScale, foregroundIndex, backgroundIndex);
    if (!WritePixelBlockToSurface(sheet->image, sheet->image->height)) {
        DestroyImage(sheet->image);
        delete sheet;
        return nullptr;
    }
    sheet->frameWidth = 8 * xScale;
    return sheet;
}
