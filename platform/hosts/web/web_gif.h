// web_gif.h -- an animated GIF made in memory by the web host itself: the browser build has no
// giflib. Whole frames, each with the palette it was shown through (its own colour table where that
// is not the first frame's), LZW-coded as the format asks; a test reads its files back with
// giflib. Private to platform/hosts/web/ (and its tests); plain C++, so it builds natively too.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/support/pictures.h"

class GifEncoder {
public:
    // Adds a frame shown for delay hundredths of a second; the first sets the picture's size, and a
    // frame of another size is left out (false).
    bool Add(const PictureFrame& frame, int delay);
    // The whole file, once every frame is in; empty when no frame is.
    std::vector<uint8_t> Finish();
    size_t Bytes() const { return out_.size(); }
    int Frames() const { return frames_; }

private:
    void Compress(const PictureFrame& frame);

    std::vector<uint8_t> out_;
    int width_ = 0, height_ = 0, frames_ = 0;
    HostColour global_[256] = {};
    std::vector<uint32_t> table_;  // the strings of the frame being coded
};
