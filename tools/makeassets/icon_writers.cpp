// icon_writers.cpp -- the icon as PNG (for the desktop's icon theme) and as a 32-bit BMP with
// alpha (for the window, which SDL reads without any image library). The PNG's pixels go into
// stored deflate blocks: no compression library is needed, and the icons are small.
#include <algorithm>
#include <fstream>

#include "assets.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutLittle(Bytes& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) {
        crc ^= data[i];
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutChunk(Bytes& out, const char* type, const Bytes& body) {
    PutBig32(out, uint32_t(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks of at most 65535 bytes each.
Bytes Stored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    size_t at = 0;
    do {
        size_t length = std::min<size_t>(raw.size() - at, 65535);
        out.push_back(at + length == raw.size() ? 1 : 0);  // the last block says so
        PutLittle(out, uint32_t(length), 2);
        PutLittle(out, uint32_t(~length & 0xFFFF), 2);
        out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
        at += length;
    } while (at < raw.size());
    PutBig32(out, Adler32(raw));
    return out;
}

bool Write(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    return bool(file);
}

}  // namespace

bool WritePng(const std::string& path, const Icon& icon) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, uint32_t(icon.size));
    PutBig32(header, uint32_t(icon.size));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, no interlace
    PutChunk(out, "IHDR", header);
    Bytes raw;
    size_t row = size_t(icon.size) * 4;
    for (int y = 0; y < icon.size; y++) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), icon.rgba.begin() + y * row, icon.rgba.begin() + (y + 1) * row);
    }
    PutChunk(out, "IDAT", Stored(raw));
    PutChunk(out, "IEND", {});
    return Write(path, out);
}

bool WriteIconBmp(const std::string& path, const Icon& icon) {
    const uint32_t pixelBytes = uint32_t(icon.size) * icon.size * 4;
    Bytes out = {'B', 'M'};
    PutLittle(out, 14 + 40 + pixelBytes, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 14 + 40, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, uint32_t(icon.size), 4);
    PutLittle(out, uint32_t(icon.size), 4);  // bottom row first
    PutLittle(out, 1, 2);
    PutLittle(out, 32, 2);  // blue, green, red, alpha
    PutLittle(out, 0, 4);   // BI_RGB
    PutLittle(out, pixelBytes, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 2835, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 0, 4);
    for (int y = icon.size - 1; y >= 0; y--) {
        for (int x = 0; x < icon.size; x++) {
            const uint8_t* p = &icon.rgba[(size_t(y) * icon.size + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    return Write(path, out);
}
