// bmp.h -- the one reader of 8-bit BMP files for the tools and tests that look at the game's
// pictures outside the engine (the screenshot judge, Flotsam's frames): uncompressed, bottom-up or
// top-down, each row padded to four bytes.
#pragma once

#include <cstdint>
#include <vector>

struct Bmp8 {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width by height indexes, the top row first
    uint32_t palette[256] = {};   // 0xRRGGBB; entries the file does not hold are 0
};

// Reads the file at path into picture; false, with picture left as it was, when it cannot be read
// or is not an uncompressed 8-bit BMP whose rows the file holds whole.
bool ReadBmp8(const char* path, Bmp8* picture);
