// png_read.h -- a PNG read back by libpng, the reference decoder, with its indexes and palette as
// the file holds them (no conversion): for the tests of the PNG writers. Inline, so that only the
// tests that include it link libpng.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/hosts/host.h"

inline bool operator==(const HostColour& a, const HostColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<uint8_t> indexes;
    std::vector<HostColour> colours;
    bool ok = false;
};

// The PNG's indexes and palette, as libpng reads them, untouched by any conversion.
inline DecodedPng ReadPng(const std::string& path) {
    DecodedPng out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        out.ok = false;
        return out;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    out.width = (int)png_get_image_width(png, info);
    out.height = (int)png_get_image_height(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8) {
        png_colorp palette = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &palette, &count);
        for (int i = 0; i < count; ++i)
            out.colours.push_back({palette[i].red, palette[i].green, palette[i].blue});
        out.indexes.resize((size_t)out.width * out.height);
        for (int y = 0; y < out.height; ++y) png_read_row(png, &out.indexes[(size_t)y * out.width], nullptr);
        png_read_end(png, nullptr);
        out.ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return out;
}
