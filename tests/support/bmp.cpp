// bmp.cpp -- the 8-bit BMP reader of bmp.h.
#include "tests/support/bmp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A file that can't be opened gives the same empty vector as an empty file; ReadBmp8 refuses both
// by size.
std::vector<uint8_t> ReadAll(const char* path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path, "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// Little-endian, with no bounds check: the caller must know that at + 3 lies inside b. The top
// byte is widened first so its shift can't reach an int's sign bit.
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

}  // namespace

bool ReadBmp8(const char* path, Bmp8* picture) {
    std::vector<uint8_t> file = ReadAll(path);
    // The file header (14 bytes) and the info header's fields up to the colours used (50).
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
    int32_t width = (int32_t)Get32(file, 18), height = (int32_t)Get32(file, 22);
    uint16_t bits = file[28] | file[29] << 8;
    // INT32_MIN is refused because std::abs cannot represent its positive value.
    if (bits != 8 || Get32(file, 30) != 0 || width < 1 || height == 0 || height == INT32_MIN) return false;
    int rows = std::abs(height);
    // Stored rows are padded to a multiple of four bytes: a width of 5 takes 8.
    size_t stride = ((size_t)width + 3) & ~(size_t)3;
    size_t offset = Get32(file, 10);
    // offset is checked before the subtraction, which would otherwise wrap around.
    if (width > 1 << 16 || rows > 1 << 16 || offset > file.size() || stride * rows > file.size() - offset)
        return false;

    Bmp8 read;
    read.width = width;
    read.height = rows;
    read.pixels.resize((size_t)width * rows);
    for (int y = 0; y < rows; y++) {
        // A positive height means bottom-up storage: of 3 rows, y = 0 copies stored row 2.
        size_t row = height > 0 ? rows - 1 - y : y;
        std::memcpy(&read.pixels[(size_t)y * width], &file[offset + stride * row], width);
    }
    // The colour table follows the info header, blue, green, red and a spare byte each.
    size_t table = 14 + (size_t)Get32(file, 14);
    uint32_t used = Get32(file, 46);
    size_t colours = used == 0 || used > 256 ? 256 : used;
    // Stops early where the pixels or the file's end cut the table short.
    for (size_t i = 0; i < colours && table + 4 * i + 4 <= file.size() && table + 4 * i + 4 <= offset; i++) {
        const uint8_t* entry = &file[table + 4 * i];
        read.palette[i] = (uint32_t)entry[2] << 16 | entry[1] << 8 | entry[0];
    }
    *picture = std::move(read);
    return true;
}
