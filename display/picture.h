// picture.h -- pictures from any editor: 8-bit BMP files in any palette and PNG files, mapped to
// the screen palette, into a new image at the file's own size or into an image of that size.
#pragma once

#include <cstdint>

#include "display/image.h"

// The largest file the loaders read, in bytes; a larger one is refused unread.
constexpr long kMaxPictureFileSize = 64L << 20;

// A new image at the picture's size (its width raised to a multiple of 4, the extra columns the
// colour key) holding the file's picture mapped to the screen palette as MapToScreenPalette maps
// it. The file is a PNG (any colour type and bit depth) or an 8-bit BMP, told apart by its first
// bytes. Null when it cannot be read or made, with the cause noted (LoadFailure in
// common/files.h) for the caller's line. It may be called again on the same file, as a reload does.
Image* LoadPicture(const char* fileName);
// The same into an existing image whose size the picture's must be (the width as CreateImage
// rounds it): both copies are written upright. False with the cause noted, and the image left as
// it was, when the file cannot be read or its size differs.
bool LoadPictureInto(const char* fileName, Image* image);
// The screen palette index for a colour: 0, the colour key, when alpha is below 128; otherwise
// the entry of g_paletteTable nearest the colour among 1 to 255 (squared distance, the lowest
// index on a tie), so that no opaque pixel becomes transparent.
uint8_t MapToScreenPalette(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
