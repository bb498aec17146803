// bmp.h -- the benchmarks' one reader of the demo's pictures: an uncompressed 8-bit BMP, bottom-up,
// as the demo's asset tool writes them, read whole into rows top first and a 0xRRGGBB palette.
// Anything else (another depth, compression, a size past 4096, a file cut short) is refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width by height, top row first
    uint32_t palette[256] = {};   // 0xRRGGBB
};

inline uint32_t BmpRead32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
}

// Reads path into picture; false for a file that is not such a picture.
inline bool LoadBmp(const std::string& path, BmpPicture* picture) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) data.insert(data.end(), chunk, chunk + got);
    std::fclose(file);
    if (data.size() < 54 + 1024 || data[0] != 'B' || data[1] != 'M') return false;
    uint32_t offset = BmpRead32(&data[10]);
    int width = (int)BmpRead32(&data[18]), height = (int)BmpRead32(&data[22]);
    if (data[28] != 8 || BmpRead32(&data[30]) != 0 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096)
        return false;
    size_t stride = ((size_t)width + 3) & ~(size_t)3;
    if (offset < 54 + 1024 || offset + stride * height > data.size()) return false;
    picture->width = width;
    picture->height = height;
    picture->pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        std::memcpy(&picture->pixels[(size_t)y * width], &data[offset + stride * (height - 1 - y)], width);
    for (int i = 0; i < 256; i++) {
        const uint8_t* entry = &data[54 + 4 * i];
        picture->palette[i] = (uint32_t)entry[2] << 16 | entry[1] << 8 | entry[0];
    }
    return true;
}
