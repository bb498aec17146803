// sdl_present_scale.cpp -- nearest-neighbour scaling with the palette expansion in the same pass.
#include "platform/hosts/sdl/sdl_present_scale.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/hosts/services.h"

namespace {

// Pixel i of out shows pixel (2i + 1) * in / (2 out) of in, the one under its centre.
inline uint32_t Source(int64_t i, int in, int out) {
    return (uint32_t)((2 * i + 1) * in / (2 * (int64_t)out));
}

inline uint32_t* Row(const PixelTarget& target, int y) {
    return reinterpret_cast<uint32_t*>(target.pixels + (size_t)y * target.pitch);
}

#if defined(__SSE2__)
// Two colours looked up from the low two indexes of a little-endian word, side by side.
inline __m128i ColourPair(const uint32_t* table, uint64_t indexes) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128((int)table[indexes & 0xFF]),
                              _mm_cvtsi32_si128((int)table[(indexes >> 8) & 0xFF]));
}

// Twice as wide: eight indexes read as one word, and each pair of colours stored doubled in one
// 16-byte store. A third less than one colour doubled into a 64-bit word at a time, whose
// multiply sat between each lookup and its store.
void DoubleRow(const uint8_t* src, int width, const uint32_t* table, uint32_t* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8, out += 16) {
        uint64_t indexes;
        std::memcpy(&indexes, src + x, sizeof indexes);
        __m128i* d = reinterpret_cast<__m128i*>(out);
        for (int pair = 0; pair < 4; pair++) {
            __m128i two = ColourPair(table, indexes >> (16 * pair));
            _mm_storeu_si128(d + pair, _mm_unpacklo_epi32(two, two));
        }
    }
    for (; x < width; x++, out += 2) out[0] = out[1] = table[src[x]];
}
#else
// Twice as wide: four colours looked up, then each stored twice.
void DoubleRow(const uint8_t* src, int width, const uint32_t* table, uint32_t* out) {
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 8) {
        uint32_t a = table[src[x]], b = table[src[x + 1]], c = table[src[x + 2]], d = table[src[x + 3]];
        out[0] = a;
        out[1] = a;
        out[2] = b;
        out[3] = b;
        out[4] = c;
        out[5] = c;
        out[6] = d;
        out[7] = d;
    }
    for (; x < width; x++, out += 2) out[0] = out[1] = table[src[x]];
}
#endif

// A whole multiple from three up: each colour for its columns, two at a time.
void WholeRow(const uint8_t* src, int width, int times, const uint32_t* table, uint32_t* out) {
    for (int x = 0; x < width; x++) {
        uint32_t colour = table[src[x]];
        uint64_t two = colour * 0x100000001ull;
        int n = times;
        for (; n >= 2; n -= 2, out += 2) std::memcpy(out, &two, sizeof two);
        if (n) *out++ = colour;
    }
}

// Any other width: every column looks its colour up through the column's source, four columns'
// lookups before their four stores (an eighth less than one column at a time, at 1024x768). A loop
// over runs of repeated columns costs half as much again, its branches never settling.
void StretchRow(const uint8_t* src, const std::vector<uint32_t>& columns, const uint32_t* table,
                uint32_t* out) {
    const uint32_t* source = columns.data();
    size_t n = columns.size();
    size_t x = 0;
    for (; x + 4 <= n; x += 4) {
        uint32_t a = table[src[source[x]]], b = table[src[source[x + 1]]];
        uint32_t c = table[src[source[x + 2]]], d = table[src[source[x + 3]]];
        out[x] = a;
        out[x + 1] = b;
        out[x + 2] = c;
        out[x + 3] = d;
    }
    for (; x < n; x++) out[x] = table[src[source[x]]];
}

void FillRect(const PixelTarget& target, int x, int y, int width, int height, uint32_t colour) {
    if (width <= 0 || height <= 0) return;
    for (int row = y; row < y + height; row++) std::fill_n(Row(target, row) + x, width, colour);
}

}  // namespace

void PlanScale(ScalePlan* plan, int width, int height, const FitRect& fit) {
    if (plan->frameWidth == width && plan->frameHeight == height && plan->fit == fit) return;
    plan->frameWidth = width;
    plan->frameHeight = height;
    plan->fit = fit;
    plan->whole = fit.width % width == 0 ? fit.width / width : 0;
    plan->columns.clear();
    if (!plan->whole)
        for (int x = 0; x < fit.width; x++) plan->columns.push_back(Source(x, width, fit.width));
    plan->rows.assign((size_t)height, 0);
    for (int y = 0; y < fit.height; y++) plan->rows[Source(y, height, fit.height)]++;
}

void ScaleFrame(const uint8_t* pixels, int pitch, const uint32_t* table, const ScalePlan& plan,
                const PixelTarget& target) {
    const FitRect& fit = plan.fit;
    int width = plan.frameWidth;
    size_t rowBytes = (size_t)fit.width * 4;
    int y = fit.y;
    for (int row = 0; row < plan.frameHeight; row++) {
        uint32_t repeats = plan.rows[(size_t)row];
        if (repeats == 0) continue;
        const uint8_t* src = pixels + (size_t)row * pitch;
        uint32_t* first = Row(target, y) + fit.x;
        if (plan.whole == 1)
            ExpandFrame(src, pitch, width, 1, table, first, target.pitch);
        else if (plan.whole == 2)
            DoubleRow(src, width, table, first);
        else if (plan.whole)
            WholeRow(src, width, plan.whole, table, first);
        else
            StretchRow(src, plan.columns, table, first);
        for (uint32_t i = 1; i < repeats; i++) std::memcpy(Row(target, y + (int)i) + fit.x, first, rowBytes);
        y += (int)repeats;
    }
}

void FillBars(const PixelTarget& target, const FitRect& fit, uint32_t colour) {
    if (fit.width <= 0 || fit.height <= 0) {
        FillRect(target, 0, 0, target.width, target.height, colour);
        return;
    }
    FillRect(target, 0, 0, target.width, fit.y, colour);
    FillRect(target, 0, fit.y + fit.height, target.width, target.height - fit.y - fit.height, colour);
    FillRect(target, 0, fit.y, fit.x, fit.height, colour);
    FillRect(target, fit.x + fit.width, fit.y, target.width - fit.x - fit.width, fit.height, colour);
}
