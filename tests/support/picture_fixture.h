// picture_fixture.h -- a small 8-bit picture for the tests of the picture writers: indexes from a
// seed (a run of steps, then noise, so that codes of every length come), a palette from another,
// rows that may be padded past their width.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/support/pictures.h"

struct TestPicture {
    int width, height, pitch;
    std::vector<uint8_t> pixels;
    HostColour colours[256];
    TestPicture(int w, int h, int seed, int paletteSeed, int padding = 0)
        : width(w), height(h), pitch(w + padding) {
        pixels.assign((size_t)pitch * h, 0xEE);
        uint32_t noise = (uint32_t)seed * 2654435761u + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                noise = noise * 1103515245u + 12345u;
                // Runs and noise both, so that codes of every length come.
                pixels[(size_t)y * pitch + x] = (uint8_t)(x < w / 3 ? (x / 8 + seed) : (noise >> 16));
            }
        for (int i = 0; i < 256; ++i)
            colours[i] = {(uint8_t)(i + paletteSeed), (uint8_t)(i * 5), (uint8_t)(255 - i)};
    }
    PictureFrame View() const { return {pixels.data(), pitch, width, height, colours}; }
    std::vector<uint8_t> Packed() const {
        std::vector<uint8_t> packed;
        for (int y = 0; y < height; ++y)
            packed.insert(packed.end(), pixels.begin() + (ptrdiff_t)y * pitch,
                          pixels.begin() + (ptrdiff_t)y * pitch + width);
        return packed;
    }
};
