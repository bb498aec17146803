// picture_gif.cpp -- animated GIFs through giflib: the palette as it was shown, each frame's
// changed rectangle, a delay per frame, looping for ever.
#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/support/pictures.h"

namespace {

// The caller owns the map and frees it with GifFreeMapObject, which takes null too. giflib wants a
// power of two as the count, so all 256 entries go in, used or not.
ColorMapObject* MakeMap(const HostColour* colours) {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    if (!map) return nullptr;
    for (int i = 0; i < 256; ++i) map->Colors[i] = {colours[i].red, colours[i].green, colours[i].blue};
    return map;
}

bool SameColours(const HostColour* a, const HostColour* b) {
    return std::memcmp(a, b, 256 * sizeof *a) == 0;
}

// The smallest rectangle holding every index of frame that differs from last (width by height,
// packed); an empty one (w 0) when none does.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
// Trims equal rows from the top and the bottom, then narrows the columns over the rows left. last
// must already hold width times height bytes; frame's own rows may lie further apart, by its
// pitch.
Box Changed(const PictureFrame& frame, const std::string& last) {
    const int width = frame.width;
    auto row = [&](int y) { return frame.pixels + (ptrdiff_t)y * frame.pitch; };
    auto old = [&](int y) { return (const uint8_t*)last.data() + (size_t)y * width; };
    int top = 0, bottom = frame.height;
    while (top < bottom && std::memcmp(row(top), old(top), width) == 0) ++top;
    if (top == bottom) return {};
    while (std::memcmp(row(bottom - 1), old(bottom - 1), width) == 0) --bottom;
    int left = width, right = 0;
    // Each row is scanned only outside the span found so far. In a width of 8, a first row
    // differing at 3 and 5 gives left 3, right 6; a next row differing only at 1 moves left to 1
    // and its scan from the right stops at 6, so the box is 5 wide.
    for (int y = top; y < bottom; ++y) {
        const uint8_t *a = row(y), *b = old(y);
        int l = 0, r = width;
        while (l < left && a[l] == b[l]) ++l;
        while (r > right && r > l && a[r - 1] == b[r - 1]) --r;
        if (l < left) left = l;
        if (r > right) right = r;
    }
    if (right <= left) right = left + 1;
    return {left, top, right - left, bottom - top};
}

}  // namespace

// giflib calls this for its output, with the writer as UserData. A count short of length tells
// giflib that the write failed; the first errno is kept, as giflib's own error would not say why.
int GifWriter::Write(void* gif, const uint8_t* bytes, int length) {
    auto* self = (GifWriter*)((GifFileType*)gif)->UserData;
    size_t wrote = std::fwrite(bytes, 1, (size_t)length, self->file_);
    if (wrote != (size_t)length && !self->writeErrno_) self->writeErrno_ = errno ? errno : EIO;
    self->bytes_ += wrote;
    return (int)wrote;
}

GifWriter::~GifWriter() {
    Abandon();
}

// A failed write's errno wins over what. It is read before Abandon, whose closing of the GIF can
// write again. After this the writer is closed and its unfinished file removed.
bool GifWriter::Fail(const char* what, std::string* error) {
    int code = writeErrno_;
    *error = code ? std::string(std::strerror(code)) : std::string(what);
    Abandon();
    return false;
}

bool GifWriter::Open(const char* path, std::string* error) {
    Abandon();
    path_ = path;
    int fd = -1;
    aside_ = OpenBeside(path_, &fd);
    if (fd < 0) {
        *error = std::strerror(errno);
        aside_.clear();
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        *error = std::strerror(errno);
        // fdopen did not take the descriptor, so it is closed here; once it succeeds, fclose
        // closes both. The reason is taken first, since close and unlink may change errno.
        close(fd);
        unlink(aside_.c_str());
        aside_.clear();
        return false;
    }
    width_ = 0;
    height_ = 0;
    frames_ = 0;
    bytes_ = 0;
    writeErrno_ = 0;
    int code = 0;
    GifFileType* gif = EGifOpen(this, (OutputFunc)&GifWriter::Write, &code);
    if (!gif) {
        *error = GifErrorString(code);
        Abandon();
        return false;
    }
    gif_ = gif;
    // Delays need the 89a format, and the version must be set before the screen descriptor writes
    // the header.
    EGifSetGifVersion(gif, true);
    return true;
}

bool GifWriter::Add(const PictureFrame& frame, int delay, std::string* error) {
    auto* gif = (GifFileType*)gif_;
    if (!gif) return Fail("no file is open", error);
    if (frames_ == 0) {
        // GIF stores width and height in 16 bits each; the first frame fixes the size for the
        // whole file.
        if (frame.width < 1 || frame.height < 1 || frame.width > 65535 || frame.height > 65535)
            return Fail("a picture of a size no GIF holds", error);
        width_ = frame.width;
        height_ = frame.height;
    }
    if (frame.width != width_ || frame.height != height_) return Fail("the picture changed its size", error);
    if (delay < 0) delay = 0;
    // The delay field has 16 bits as well: at most 655.35 seconds.
    if (delay > 65535) delay = 65535;
    const size_t area = (size_t)width_ * height_;
    Box box{0, 0, width_, height_};
    ColorMapObject* local = nullptr;
    if (frames_ == 0) {
        // The file's own palette, and an endless loop (the Netscape extension).
        std::memcpy(global_, frame.colours, sizeof global_);
        ColorMapObject* map = MakeMap(frame.colours);
        int put = map ? EGifPutScreenDesc(gif, width_, height_, 8, 0, map) : GIF_ERROR;
        // giflib made its own copy of the map for the screen, so this one can go whether or not
        // the write succeeded.
        GifFreeMapObject(map);
        if (put == GIF_ERROR) return Fail("cannot write the file's header", error);
        static const GifByteType kLoop[] = {1, 0, 0};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 3, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
            return Fail("cannot write the file's header", error);
        last_.assign(area, '\0');
    } else {
        // A palette unlike the last frame's changes every pixel on screen: the frame goes whole.
        const HostColour* previous = prevColours_;
        if (SameColours(frame.colours, previous)) {
            box = Changed(frame, last_);
            if (box.w == 0) box = {0, 0, 1, 1};  // the same picture again, held for its delay
        }
    }
    // Only after the comparison above, which needs the palette of the frame before.
    std::memcpy(prevColours_, frame.colours, sizeof prevColours_);
    // Compared with the file's palette, not the last frame's, because a frame without its own
    // table is drawn with the file's. For palettes A, B, B, A the second and third frames each
    // carry a table and the fourth needs none.
    if (!SameColours(frame.colours, global_) && !(local = MakeMap(frame.colours)))
        return Fail("out of memory", error);
    // giflib keeps a copy of the last frame's own colour table, and forgets it unfreed when a frame
    // comes without one: it is freed here first.
    if (!local && gif->Image.ColorMap) {
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    // The frame before stays on screen, so a box holding just the changes completes the picture.
    // This block must come right before the image it times.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
              EGifPutImageDesc(gif, box.x, box.y, box.w, box.h, false, local) != GIF_ERROR;
    GifFreeMapObject(local);
    for (int y = box.y; ok && y < box.y + box.h; ++y) {
        const uint8_t* row = frame.pixels + (ptrdiff_t)y * frame.pitch;
        ok = EGifPutLine(gif, (GifPixelType*)row + box.x, box.w) != GIF_ERROR;
    }
    if (!ok) return Fail("cannot write a frame", error);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&last_[(size_t)y * width_], frame.pixels + (ptrdiff_t)y * frame.pitch, (size_t)width_);
    // Counted only once the frame is written whole and last_ holds it for the next comparison.
    ++frames_;
    return true;
}

bool GifWriter::Close(std::string* error) {
    auto* gif = (GifFileType*)gif_;
    if (!gif) return Fail("no file is open", error);
    if (frames_ == 0) return Fail("no frame was shown", error);
    int code = 0;
    // Cleared first, so that Abandon, reached through Fail, does not close the same GIF twice.
    gif_ = nullptr;
    bool ok = EGifCloseFile(gif, &code) != GIF_ERROR;  // writes the trailer; the file stays ours
    if (ok && std::fflush(file_) != 0 && !writeErrno_) writeErrno_ = errno;
    // The data reaches the disk before the rename gives it the final name. EINVAL means the file
    // cannot be synced, which is no failed write.
    if (ok && fsync(fileno(file_)) != 0 && errno != EINVAL && !writeErrno_) writeErrno_ = errno;
    if (std::fclose(file_) != 0 && !writeErrno_) writeErrno_ = errno;
    file_ = nullptr;
    if (!ok || writeErrno_) return Fail(GifErrorString(code), error);
    // The rename replaces a file already at path_ in one step; until then that file is untouched.
    if (std::rename(aside_.c_str(), path_.c_str()) != 0) {
        writeErrno_ = errno;
        return Fail("cannot rename", error);
    }
    aside_.clear();
    return true;
}

// Can be called again at no cost, as each member it releases is reset. The GIF closes before the
// file because giflib still writes its trailer through file_. After a successful Close aside_ is
// empty, so the finished file stays; path_, frames_ and bytes_ keep their values.
void GifWriter::Abandon() {
    if (gif_) {
        int code = 0;
        EGifCloseFile((GifFileType*)gif_, &code);
        gif_ = nullptr;
    }
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!aside_.empty()) unlink(aside_.c_str());
    aside_.clear();
    last_.clear();
}
