// web_png.cpp -- the PNG file: its signature, a header, the palette, the rows (each after a filter
// byte of 0) in a zlib stream of stored deflate blocks, and the end; each chunk with its CRC-32.
#include "platform/hosts/web/web_png.h"

#include <cstddef>

namespace {

uint32_t Crc32(const uint8_t* bytes, size_t length, uint32_t crc = 0) {
    static uint32_t table[256];
    if (!table[1]) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    }
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(value >> shift));
}

// A chunk: its length, its type and data, and the CRC of those two.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(&out[start], out.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const PictureFrame& frame) {
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
    std::vector<uint8_t> header;
    Put32(header, (uint32_t)frame.width);
    Put32(header, (uint32_t)frame.height);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, indexed, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue});
    Chunk(out, "PLTE", palette);

    // The rows as the stream holds them, each after its filter byte.
    std::vector<uint8_t> raw;
    raw.reserve((size_t)(frame.width + 1) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);
        const uint8_t* row = frame.pixels + (ptrdiff_t)y * frame.pitch;
        raw.insert(raw.end(), row, row + frame.width);
    }
    std::vector<uint8_t> stream = {0x78, 0x01};  // deflate, a 32 KiB window, no dictionary
    size_t at = 0;
    do {
        size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + length == raw.size();
        stream.push_back(last ? 1 : 0);  // a stored block, the last or not
        stream.insert(stream.end(),
                      {(uint8_t)length, (uint8_t)(length >> 8), (uint8_t)~length, (uint8_t)(~length >> 8)});
        stream.insert(stream.end(), raw.begin() + (ptrdiff_t)at, raw.begin() + (ptrdiff_t)(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;  // Adler-32 of the rows
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(stream, b << 16 | a);
    Chunk(out, "IDAT", stream);
    Chunk(out, "IEND", {});
    return out;
}
