// fixtures.cpp -- the BMP and WAV fixtures of fixtures.h.
#include "tests/support/fixtures.h"

#include <cmath>

// Builds small BMP and WAV files in memory, field by field, through the little-endian Put helpers.
// Size fields are computed from the arguments before the data is appended, so the layout
// arithmetic must match what the loops later write. MakeToneWav produces its samples as bytes and
// passes them to MakeWav for the headers, whereas RiffChunk builds a single chunk for callers that
// assemble a file themselves.
Bytes MakeBmp(int width, int height, const std::vector<Rgb>& palette,
              const std::function<uint8_t(int, int)>& pixel, uint32_t colourCount) {
    int entries = colourCount == 0 ? 256 : (int)colourCount;
    // Rows are padded to a multiple of four bytes: a width of 5 gives a stride of 8.
    int stride = (width + 3) / 4 * 4;
    Bytes out;
    PutText(out, "BM");
    Put32(out, 54 + 4 * entries + stride * height);
    Put32(out, 0);
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per table
    // entry: 1078 with 256 entries.
    Put32(out, 54 + 4 * entries);
    Put32(out, 40);
    Put32(out, (uint32_t)width);
    Put32(out, (uint32_t)height);
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, (uint32_t)(stride * height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colourCount);
    Put32(out, 0);
    for (int i = 0; i < entries; i++) {
        // Entries beyond the given palette are black, so the table keeps its declared length.
        Rgb c = i < (int)palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.push_back(c.blue);
        out.push_back(c.green);
        out.push_back(c.red);
        out.push_back(0);
    }
    for (int row = height - 1; row >= 0; row--) {
        for (int x = 0; x < stride; x++) out.push_back(x < width ? pixel(x, row) : 0);
    }
    return out;
}

Bytes RiffChunk(const char* id, const Bytes& data, uint32_t declared) {
    Bytes out;
    PutText(out, id);
    // UINT32_MAX means the true size; another value changes the size field alone, and the data and
    // padding still follow data.size().
    Put32(out, declared == UINT32_MAX ? (uint32_t)data.size() : declared);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    return out;
}

Bytes MakeWav(int channels, int rate, int bits, const Bytes& samples) {
    Bytes out;
    uint32_t dataSize = (uint32_t)samples.size();
    PutText(out, "RIFF");
    // Counts everything after this field, including the pad byte: 5 sample bytes give 4 + 8 + 16 +
    // 8 + 5 + 1 = 42.
    Put32(out, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, (uint32_t)channels);
    Put32(out, (uint32_t)rate);
    Put32(out, (uint32_t)(rate * channels * bits / 8));
    Put16(out, (uint32_t)(channels * bits / 8));
    Put16(out, (uint32_t)bits);
    PutText(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1) out.push_back(0);
    return out;
}

Bytes MakeToneWav(int rate, int frames, int amplitude) {
    Bytes samples;
    for (int i = 0; i < frames; i++) {
        int v = (int)std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / rate));
        // Negative samples keep their two's complement bits: -8000 becomes 0xE0C0, stored as C0
        // E0.
        Put16(samples, (uint16_t)(int16_t)v);
    }
    return MakeWav(1, rate, 16, samples);
}
