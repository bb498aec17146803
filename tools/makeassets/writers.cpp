// writers.cpp -- BMP (8-bit, bottom-up) and WAV (PCM) files, written byte by byte in little-endian order.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "assets.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps the low 16 bits of v and drops the rest, low byte first: 0x1234 goes out as 34 12.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Copies exactly four characters without the terminating zero, so a shorter tag must be padded, as
// "fmt " is with its space.
void PutTag(Bytes& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

bool WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes what is still buffered, so the stream is tested only afterwards; a failed
    // open, write or flush all give false.
    file.close();
    return bool(file);
}

}  // namespace

bool WriteBmp(const std::string& path, const Picture& picture, const Palette& palette) {
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8, while 128
    // stays 128.
    const uint32_t stride = (picture.width + 3) & ~3;
    const uint32_t tableBytes = 256 * 4;
    const uint32_t pixelBytes = stride * picture.height;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + tableBytes + pixelBytes);
    Put32(out, 0);                     // reserved
    Put32(out, 14 + 40 + tableBytes);  // pixels follow the colour table directly
    Put32(out, 40);
    Put32(out, picture.width);
    Put32(out, picture.height);  // positive: bottom row first
    Put16(out, 1);               // planes
    Put16(out, 8);               // bits per pixel
    Put32(out, 0);               // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);  // all 256 colours
    Put32(out, 0);
    // The pixel offset above counts 256 entries of four bytes, in the order blue, green, red,
    // zero.
    for (const Colour& c : palette) {
        out.push_back(uint8_t(c.b));
        out.push_back(uint8_t(c.g));
        out.push_back(uint8_t(c.r));
        out.push_back(0);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = &picture.pixels[size_t(y) * picture.width];
        out.insert(out.end(), row, row + picture.width);
        out.insert(out.end(), stride - picture.width, 0);
    }
    return WriteBytes(path, out);
}

bool WriteWav(const std::string& path, const Sound& sound) {
    const uint32_t bytesPerSample = sound.bits / 8;
    const uint32_t blockAlign = bytesPerSample * sound.channels;
    const uint32_t dataBytes = uint32_t(sound.samples.size()) * bytesPerSample;
    // Chunks start on even offsets. With 12127 mono 8-bit samples the pad is 1: the RIFF size
    // counts it, giving 12164, but the data chunk's own size stays 12127.
    const uint32_t pad = dataBytes & 1;
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, 4 + (8 + 16) + (8 + dataBytes + pad));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, sound.channels);
    Put32(out, sound.rate);
    Put32(out, sound.rate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, sound.bits);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // Finish has already interleaved the channels, so the samples go out in stored order.
    for (double s : sound.samples) {
        double v = std::clamp(s, -1.0, 1.0);
        if (sound.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -1, 0 and 1 become 1, 128 and 255.
            out.push_back(uint8_t(std::lround(128.0 + v * 127.0)));
        } else {
            // 16-bit samples are signed, from -32767 to 32767; the cast to uint16_t keeps their
            // two's complement bits for Put16.
            Put16(out, uint16_t(int16_t(std::lround(v * 32767.0))));
        }
    }
    if (pad) out.push_back(0);
    return WriteBytes(path, out);
}

// The file is opened in binary mode, so line endings are written just as they stand in text.
bool WriteText(const std::string& path, const std::string& text) {
    return WriteBytes(path, Bytes(text.begin(), text.end()));
}
