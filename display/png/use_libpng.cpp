// use_libpng.cpp -- this build reads PNG files with libpng.
#include "display/png/png_reader.h"

bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why) {
    return DecodePngLibpng(data, size, out, why);
}
