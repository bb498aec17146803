// expand.cpp -- palette expansion of finished frames.
#include "platform/expand.h"

void BuildPaletteTable(const PALETTEENTRY* palette, uint32_t* table) {
    for (int i = 0; i < 256; i++) {
        table[i] = 0xFF000000u | ((uint32_t)palette[i].peRed << 16) | ((uint32_t)palette[i].peGreen << 8) |
                   (uint32_t)palette[i].peBlue;
    }
}

void ExpandFrame(const uint8_t* pixels, int pitch, int width, int height, const uint32_t* table,
                 uint32_t* out, int outPitch) {
    for (int y = 0; y < height; y++) {
        const uint8_t* src = pixels + (size_t)y * pitch;
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + (size_t)y * outPitch);
        int x = 0;
        // Four lookups a step: plain loads beat gathers here, and the stores stay sequential.
        for (; x + 4 <= width; x += 4) {
            uint32_t a = table[src[x]], b = table[src[x + 1]], c = table[src[x + 2]], d = table[src[x + 3]];
            dst[x] = a;
            dst[x + 1] = b;
            dst[x + 2] = c;
            dst[x + 3] = d;
        }
        for (; x < width; x++) dst[x] = table[src[x]];
    }
}
