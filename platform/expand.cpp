// expand.cpp -- palette expansion of finished frames.
#include "platform/expand.h"

#include <cstring>

void BuildPaletteTable(const PALETTEENTRY* palette, uint32_t* table) {
    for (int i = 0; i < 256; i++) {
        table[i] = 0xFF000000u | ((uint32_t)palette[i].peRed << 16) | ((uint32_t)palette[i].peGreen << 8) |
                   (uint32_t)palette[i].peBlue;
    }
}

namespace {

// Byte i (in memory order) of eight indexes loaded as one word.
inline unsigned IndexAt(uint64_t word, int i) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return (unsigned)(word >> (56 - 8 * i)) & 0xFF;
#else
    return (unsigned)(word >> (8 * i)) & 0xFF;
#endif
}

}  // namespace

void ExpandFrame(const uint8_t* pixels, int pitch, int width, int height, const uint32_t* table,
                 uint32_t* out, int outPitch) {
    for (int y = 0; y < height; y++) {
        const uint8_t* src = pixels + (size_t)y * pitch;
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + (size_t)y * outPitch);
        int x = 0;
        // Eight indexes per load and eight plain lookups a step: gathers are slower than this here,
        // and the stores stay sequential, which suits write-only texture memory.
        for (; x + 8 <= width; x += 8) {
            uint64_t word;
            std::memcpy(&word, src + x, sizeof word);
            uint32_t* d = dst + x;
            d[0] = table[IndexAt(word, 0)];
            d[1] = table[IndexAt(word, 1)];
            d[2] = table[IndexAt(word, 2)];
            d[3] = table[IndexAt(word, 3)];
            d[4] = table[IndexAt(word, 4)];
            d[5] = table[IndexAt(word, 5)];
            d[6] = table[IndexAt(word, 6)];
            d[7] = table[IndexAt(word, 7)];
        }
        for (; x < width; x++) dst[x] = table[src[x]];
    }
}
