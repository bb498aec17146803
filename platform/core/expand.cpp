// expand.cpp -- the palette handed to hosts, and palette expansion of finished frames.
#include "platform/core/expand.h"

#include <cstring>

#include "platform/hosts/services.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void BuildHostPalette(const PALETTEENTRY* entries, HostPalette* palette) {
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& e = entries[i];
        palette->colours[i] = HostColour{e.peRed, e.peGreen, e.peBlue};
        palette->argb[i] = 0xFF000000u | ((uint32_t)e.peRed << 16) | ((uint32_t)e.peGreen << 8) | e.peBlue;
        // Byte order in memory, not in the word, is what a canvas reads.
        const uint8_t bytes[4] = {e.peRed, e.peGreen, e.peBlue, 0xFF};
        std::memcpy(&palette->rgba[i], bytes, sizeof bytes);
    }
}

namespace {

#if defined(__SSE2__)
// Four plain lookups of the indexes packed in a little-endian word, assembled into one 16-byte
// store: the lookups are the cost that remains, and a quarter of the stores leave the core.
inline __m128i FourColours(const uint32_t* table, uint32_t indexes) {
    __m128i a = _mm_cvtsi32_si128((int)table[indexes & 0xFF]);
    __m128i b = _mm_cvtsi32_si128((int)table[(indexes >> 8) & 0xFF]);
    __m128i c = _mm_cvtsi32_si128((int)table[(indexes >> 16) & 0xFF]);
    __m128i d = _mm_cvtsi32_si128((int)table[indexes >> 24]);
    return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

void ExpandRow(const uint8_t* src, uint32_t* dst, int width, const uint32_t* table) {
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        uint32_t words[4];
        std::memcpy(words, src + x, sizeof words);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (uint32_t& w : words) w = __builtin_bswap32(w);
#endif
        // Written out: at -O2 a loop over the four words is kept as a loop and costs a third more.
        __m128i* d = reinterpret_cast<__m128i*>(dst + x);
        _mm_storeu_si128(d, FourColours(table, words[0]));
        _mm_storeu_si128(d + 1, FourColours(table, words[1]));
        _mm_storeu_si128(d + 2, FourColours(table, words[2]));
        _mm_storeu_si128(d + 3, FourColours(table, words[3]));
    }
    for (; x < width; x++) dst[x] = table[src[x]];
}
#else
void ExpandRow(const uint8_t* src, uint32_t* dst, int width, const uint32_t* table) {
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        uint32_t a = table[src[x]], b = table[src[x + 1]], c = table[src[x + 2]], d = table[src[x + 3]];
        dst[x] = a;
        dst[x + 1] = b;
        dst[x + 2] = c;
        dst[x + 3] = d;
    }
    for (; x < width; x++) dst[x] = table[src[x]];
}
#endif

}  // namespace

// Plain lookups, a few pixels a step: gathers are slower than this here, and the stores stay
// sequential, which suits write-only texture memory.
void ExpandFrame(const uint8_t* pixels, int pitch, int width, int height, const uint32_t* table,
                 uint32_t* out, int outPitch) {
    for (int y = 0; y < height; y++) {
        const uint8_t* src = pixels + (size_t)y * pitch;
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + (size_t)y * outPitch);
        ExpandRow(src, dst, width, table);
    }
}
