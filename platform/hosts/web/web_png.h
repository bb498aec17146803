// web_png.h -- a frame as an 8-bit PNG, written by the web host itself: the browser build has no
// libpng. Its pixels go into the file as they are, in stored (uncompressed) deflate blocks, so the
// writer is short and plainly right; a test reads its files back with libpng. Private to
// platform/hosts/web/ (and its tests); plain C++, so it builds natively too.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/support/pictures.h"

// The PNG file's bytes: frame.width by frame.height indexes through its 256 colours.
std::vector<uint8_t> EncodePng(const PictureFrame& frame);
