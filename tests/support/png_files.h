// png_files.h -- PNG files made for tests: whole pictures written by libpng, and files assembled
// chunk by chunk (with zlib) so that one part can be broken on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"

// What libpng is asked to write. sample(x, y, channel) gives each sample at the file's bit depth;
// channels follow from the colour type (gray, gray+alpha, RGB, RGBA, or the palette's index).
struct PngSpec {
    int width = 4;
    int height = 3;
    int colourType = 2;  // PNG_COLOR_TYPE_*
    int depth = 8;
    bool interlaced = false;
    int compression = 6;  // zlib's level: 0 stores, 1 mostly fixed codes, 9 dynamic ones
    std::function<unsigned(int, int, int)> sample;
    std::vector<uint8_t> palette;       // red, green, blue a colour, for colour type 3
    std::vector<uint8_t> transparency;  // the tRNS chunk's bytes, when not empty
};

Bytes WritePng(const PngSpec& spec);

// The chunk as it stands in a file: length, type, data and the CRC of type and data.
Bytes PngChunk(const char* type, const Bytes& data);
// The 13 bytes of a header chunk's data.
Bytes PngHeader(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0);
// The raw bytes as one zlib stream.
Bytes Deflate(const Bytes& raw, int level = 6);
// The 8 signature bytes.
Bytes PngSignature();
