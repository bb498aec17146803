// use_own.cpp -- this build reads PNG files with our own reader (no libpng to link).
#include "display/png/png_reader.h"

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why) {
    return DecodePngOwn(data, size, out, why);
}
