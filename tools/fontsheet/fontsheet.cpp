// fontsheet.cpp -- draws the built-in font, through the engine on the test host, into 8-bit BMP
// pictures to look at: all 256 glyphs as a 16 by 16 grid, and a few lines of text in the game's red.
//
//   fontsheet grid.bmp [sample.bmp]
#include <cstdio>
#include <vector>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "draw/font.h"
#include "draw/sprite.h"
#include "draw/text.h"
#include "platform/platform.h"
#include "tests/support/display_setup.h"
#include "tests/support/fixtures.h"

namespace {

// The picture's palette: glyph background, white and red glyphs, and the grey between grid cells.
enum : uint8_t { kBlack = 0, kWhite = 1, kRed = 2, kGrey = 3 };
constexpr int kGap = 2;

void SetColour(int index, BYTE red, BYTE green, BYTE blue) {
    g_paletteTable[index].peRed = red;
    g_paletteTable[index].peGreen = green;
    g_paletteTable[index].peBlue = blue;
}

// Writes the image's surface (what drawing produced) as a bottom-up 8-bit BMP with the palette.
bool WriteSurfaceBmp(Image* image, const char* fileName) {
    std::vector<uint8_t> pixels = ReadSurface(image);
    if (pixels.empty()) return false;
    std::vector<Rgb> palette;
    for (const PALETTEENTRY& entry : g_paletteTable)
        palette.push_back({entry.peRed, entry.peGreen, entry.peBlue});
    Bytes bmp = MakeBmp(
        image->width, image->height, palette,
        [&](int x, int y) { return pixels[(size_t)y * image->width + x]; }, 256);
    FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
    return std::fclose(file) == 0 && written;
}

// Every frame drawn opaque into its grid cell, so that each glyph's background shows.
bool WriteGrid(SpriteSheet* font, const char* fileName) {
    int cellWidth = font->frameWidth + kGap;
    int cellHeight = font->frameHeight + kGap;
    Image* picture = CreateImage(16 * cellWidth + kGap, 16 * cellHeight + kGap);
    if (picture == nullptr) return false;
    FillImageRect(picture, kGrey, nullptr);
    for (int c = 0; c < 256; ++c)
        DrawSprite(picture, font, (uint8_t)c, kGap + (c % 16) * cellWidth, kGap + (c / 16) * cellHeight,
                   nullptr, kDrawOpaque, 0);
    bool written = WriteSurfaceBmp(picture, fileName);
    DestroyImage(picture);
    return written;
}

bool WriteSample(SpriteSheet* font, const char* fileName) {
    Image* picture = CreateImage(640, 118);
    if (picture == nullptr) return false;
    const TextItem items[] = {
        {"Press F1 To Start", 247, 4},
        {"How about some scrolling text along the top of the screen matey.", 0, 24},
        {"The quick brown fox jumps over the lazy dog: 0123456789 (g, j; p) [q_y] @home #1 $5 & 50%!", 0, 44},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz \x10\x11\x18\x19\x1a\x1b \xc4\xe9\xf1\xe7", 0,
         78},
        // Glyphs that must not be taken for one another.
        {"Illinois 1Il| \xd2\xd3\xd4\xd5\xd6 \xf2\xf3\xf4\xf5\xf6 \xd9\xda\xdb\xdc \xf9\xfa\xfb\xfc "
         "\xcc\xcd\xce\xcf \xec\xed\xee\xef 3\xd7"
         "4=12 x\xb3 x\xb2",
         0, 98},
        {nullptr, 0, 0},
    };
    DrawTextItems(picture, font, items, 1);
    bool written = WriteSurfaceBmp(picture, fileName);
    DestroyImage(picture);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: fontsheet grid.bmp [sample.bmp]\n");
        return 2;
    }
    if (!OpenTestDisplay()) {
        std::fprintf(stderr, "fontsheet: no display\n");
        return 1;
    }
    SetColour(kWhite, 255, 255, 255);
    SetColour(kRed, 200, 0, 0);
    SetColour(kGrey, 64, 64, 64);
    int status = 0;
    SpriteSheet* white = BuildFontSheet(1, 2, {255, 255, 255}, {0, 0, 0});
    if (white == nullptr || !WriteGrid(white, argv[1])) {
        std::fprintf(stderr, "fontsheet: could not write %s\n", argv[1]);
        status = 1;
    }
    FreeSpriteSheet(white);
    if (argc == 3) {
        SpriteSheet* red = BuildFontSheet(1, 2, {200, 0, 0}, {0, 0, 0});
        if (red == nullptr || !WriteSample(red, argv[2])) {
            std::fprintf(stderr, "fontsheet: could not write %s\n", argv[2]);
            status = 1;
        }
        FreeSpriteSheet(red);
    }
    ShutdownDisplay(kShutdownQuietly);
    DestroyWindow(g_mainWindow);
    return status;
}
