// png_reader.h -- PNG files decoded from memory into 8-bit red, green, blue, alpha pixels. Two
// readers give the same pixels: libpng's, where the build has it, and one of our own (with its own
// inflate) for the builds that cannot link libpng, the browser's and the Windows one. DecodePng is
// whichever reader the build chose; the other may be linked too, so the tests can compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/decoded_picture.h"

// Every colour type and bit depth, interlaced or not; transparency (an alpha channel or a tRNS
// chunk) as alpha; 16-bit samples cut to their high byte; gray and palette bit depths below 8
// widened as libpng widens them. False with why set to one short cause (and out emptied) for a
// file that is not a whole, valid PNG.
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why);
bool DecodePngOwn(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why);
bool DecodePngLibpng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why);
