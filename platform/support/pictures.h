// pictures.h -- frames written out as pictures a player can share: one frame as a PNG, a run of
// frames as an animated GIF. Both keep the 8-bit indexes and the 256-colour palette exactly as
// shown, at the picture's own size. Each file is written beside its name and renamed into place
// when whole, so a name never holds half a picture. Built on libpng and giflib
// (platform/support/picture_png.cpp, picture_gif.cpp), for the hosts that have them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/hosts/host.h"

// One frame: height rows of width palette indexes, pitch bytes apart, shown through colours.
struct PictureFrame {
    const uint8_t* pixels;
    int pitch;
    int width;
    int height;
    const HostColour* colours;  // 256 of them
};

// Writes frame to path as an 8-bit PNG with the whole palette; false with a one-line reason in
// *error (nothing is left under path then).
bool WritePng(const char* path, const PictureFrame& frame, std::string* error);

// An animated GIF, written frame by frame. The first frame's palette is the file's; a frame whose
// palette differs from it carries its own. Each frame after the first holds only the rectangle
// that changed, drawn over the last (the picture a decoder builds is every frame whole).
class GifWriter {
public:
    GifWriter() = default;
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;
    ~GifWriter();  // abandons a file not closed

    // Begins the file beside path; false with a reason in *error (the folder cannot be written).
    bool Open(const char* path, std::string* error);
    // Adds a frame shown for delay hundredths of a second (0 to 65535). The first frame sets the
    // picture's size; every other must have it.
    bool Add(const PictureFrame& frame, int delay, std::string* error);
    // Ends the file and puts it under its name; false (and no file) when a write failed.
    bool Close(std::string* error);
    // Drops the file: nothing is left under its name or beside it.
    void Abandon();

    bool IsOpen() const { return gif_ != nullptr; }
    const std::string& Path() const { return path_; }
    int Frames() const { return frames_; }
    uint64_t Bytes() const { return bytes_; }  // written so far

private:
    static int Write(void* gif, const uint8_t* bytes, int length);
    bool Fail(const char* what, std::string* error);

    void* gif_ = nullptr;  // giflib's GifFileType
    FILE* file_ = nullptr;
    std::string path_, aside_;
    int width_ = 0, height_ = 0, frames_ = 0;
    uint64_t bytes_ = 0;
    int writeErrno_ = 0;  // errno of the first write that failed
    HostColour global_[256] = {};
    HostColour prevColours_[256] = {};  // the last frame's
    std::string last_;                  // the previous frame's indexes, width by height
};

// The name to write path's picture under before it is whole: beside it in the same folder, so
// that the rename is atomic. *fd is the file, opened for writing; -1 with errno set on failure.
std::string OpenBeside(const std::string& path, int* fd);
