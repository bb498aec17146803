// blit.cpp -- the pixel loops of blits and fills. Keyed rows run as blocks of 16 bytes, a fixed
// trip count the compiler turns into vector compare-and-select (SSE2 on x86-64, no extra flags),
// then a plain tail.
#include "platform/core/blit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kBlock = 16;

inline void KeyRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int width, uint8_t key) {
    int x = 0;
    for (; x + kBlock <= width; x += kBlock) {
        for (int i = 0; i < kBlock; i++) {
            uint8_t s = source[x + i];
            dest[x + i] = s == key ? dest[x + i] : s;
        }
    }
    for (; x < width; x++) {
        uint8_t s = source[x];
        dest[x] = s == key ? dest[x] : s;
    }
}

inline uint8_t DestKeyed(uint8_t s, uint8_t d, uint8_t destKey, bool useSourceKey, uint8_t sourceKey) {
    bool write = d == destKey && !(useSourceKey && s == sourceKey);
    return write ? s : d;
}

inline void DestKeyRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int width, uint8_t destKey,
                       bool useSourceKey, uint8_t sourceKey) {
    int x = 0;
    for (; x + kBlock <= width; x += kBlock)
        for (int i = 0; i < kBlock; i++)
            dest[x + i] = DestKeyed(source[x + i], dest[x + i], destKey, useSourceKey, sourceKey);
    for (; x < width; x++) dest[x] = DestKeyed(source[x], dest[x], destKey, useSourceKey, sourceKey);
}

}  // namespace

void BlitCopy(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Unpadded whole rows lie end to end: one move does them all.
    if (sourcePitch == width && destPitch == width) {
        std::memmove(dest, source, (size_t)width * height);
        return;
    }
    // Moving down within one surface: the bottom row first, so no source row is overwritten early.
    uintptr_t from = (uintptr_t)source, to = (uintptr_t)dest;
    if (to > from && to < from + (uintptr_t)sourcePitch * height) {
        for (int y = height - 1; y >= 0; y--)
            std::memmove(dest + (ptrdiff_t)y * destPitch, source + (ptrdiff_t)y * sourcePitch, width);
        return;
    }
    for (int y = 0; y < height; y++)
        std::memmove(dest + (ptrdiff_t)y * destPitch, source + (ptrdiff_t)y * sourcePitch, width);
}

void BlitSourceKey(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width,
                   int height, uint8_t key) {
    for (int y = 0; y < height; y++)
        KeyRow(source + (ptrdiff_t)y * sourcePitch, dest + (ptrdiff_t)y * destPitch, width, key);
}

void BlitDestKey(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width, int height,
                 uint8_t destKey, bool useSourceKey, uint8_t sourceKey) {
    for (int y = 0; y < height; y++)
        DestKeyRow(source + (ptrdiff_t)y * sourcePitch, dest + (ptrdiff_t)y * destPitch, width, destKey,
                   useSourceKey, sourceKey);
}

void FillBytes(uint8_t* dest, int destPitch, int width, int height, uint8_t value) {
    if (width <= 0) return;
    for (int y = 0; y < height; y++) std::memset(dest + (ptrdiff_t)y * destPitch, value, width);
}
