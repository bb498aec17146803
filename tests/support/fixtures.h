// fixtures.h -- small BMP and WAV files built byte by byte for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"

struct Rgb {
    uint8_t red, green, blue;
};

// An 8-bit bottom-up BMP of width by height with colourCount table entries (biClrUsed, 0 = 256);
// pixel(x, y) gives the index at column x of row y counted from the top.
Bytes MakeBmp(int width, int height, const std::vector<Rgb>& palette,
              const std::function<uint8_t(int, int)>& pixel, uint32_t colourCount = 0);

// A chunk as it stands in a RIFF file: id, size (the data's, unless declared says otherwise),
// data, and a pad byte after odd data.
Bytes RiffChunk(const char* id, const Bytes& data, uint32_t declared = UINT32_MAX);

// A RIFF/WAVE file with a 16-byte PCM "fmt " chunk and the given sample bytes.
Bytes MakeWav(int channels, int rate, int bits, const Bytes& samples);
// A 16-bit mono tone of the given length, for a sound that is simply there.
Bytes MakeToneWav(int rate, int frames, int amplitude = 8000);
