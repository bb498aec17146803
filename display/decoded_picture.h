// decoded_picture.h -- a picture read from a file before it meets the screen palette.
#pragma once

#include <cstdint>
#include <vector>

// Four bytes a pixel (red, green, blue, alpha), row after row from the top.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The largest picture the readers take, in each direction and in all: larger ones are refused as
// absurd before any pixel is decoded.
constexpr int kMaxPictureSide = 8192;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 24;
