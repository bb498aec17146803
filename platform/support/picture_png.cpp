// picture_png.cpp -- one frame as an 8-bit PNG through libpng, and the file beside a name that a
// picture is written into before it takes the name.
#include <png.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/support/pictures.h"

// Encodes a palette frame with libpng into a hidden file that takes the wanted name only at the
// end. WritePng gets that file from OpenBeside, lets WriteInto fill it, then flushes, syncs,
// closes and renames it, in that order; a failure after the open unlinks the hidden file. One
// PngErrors record, reached through libpng's error pointer, carries the cause out of the
// callbacks.
std::string OpenBeside(const std::string& path, int* fd) {
    static std::atomic<unsigned> made{0};
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A hidden name of this process's own, made only if no file has it (O_EXCL), with the mode any
    // file the user makes gets.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "shots/a.png", process 4711 and count 0 this gives "shots/.a.png.4711-0.part"; a
        // path without a slash stays in the current directory.
        std::string aside = folder + "." + name + "." + std::to_string(getpid()) + "-" +
                            std::to_string(made.fetch_add(1)) + ".part";
        *fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (*fd >= 0) return aside;
        // Only a taken name is worth another number; other errors end the search with errno kept
        // for the caller.
        if (errno != EEXIST) return std::string();
    }
    return std::string();
}

namespace {

struct PngErrors {
    std::string message;
    int writeErrno = 0;
};

void OnError(png_structp png, png_const_charp message) {
    auto* errors = (PngErrors*)png_get_error_ptr(png);
    if (errors->message.empty()) errors->message = message;
    // libpng requires that an error handler not return, so control goes back to the setjmp in
    // WriteInto.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep bytes, size_t length) {
    auto* file = (FILE*)png_get_io_ptr(png);
    if (std::fwrite(bytes, 1, length, file) != length) {
        auto* errors = (PngErrors*)png_get_error_ptr(png);
        // A zero here would read as no write failure in WritePng, so EIO stands in.
        errors->writeErrno = errno ? errno : EIO;
        png_error(png, "a write failed");
    }
}
void OnFlush(png_structp png) {
    std::fflush((FILE*)png_get_io_ptr(png));
}

// Writes the PNG's bytes into file; false with errors filled.
bool WriteInto(FILE* file, const PictureFrame& frame, PngErrors* errors) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, errors, OnError, OnWarning);
    if (!png) {
        errors->message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Later libpng errors land here as a second, nonzero return of setjmp, sharing the cleanup
    // with a failed info allocation.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (errors->message.empty()) errors->message = "out of memory";
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, file, OnWrite, OnFlush);
    png_set_IHDR(png, info, (png_uint_32)frame.width, (png_uint_32)frame.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {frame.colours[i].red, frame.colours[i].green, frame.colours[i].blue};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    // Rows are pitch bytes apart but width bytes are written: with pitch 640, row 2 starts at byte
    // 1280. The cast widens the product before it can overflow int.
    for (int y = 0; y < frame.height; ++y)
        png_write_row(png, (png_const_bytep)(frame.pixels + (ptrdiff_t)y * frame.pitch));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const char* path, const PictureFrame& frame, std::string* error) {
    if (frame.width < 1 || frame.height < 1) {
        *error = "an empty picture";
        return false;
    }
    int fd = -1;
    std::string aside = OpenBeside(path, &fd);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        *error = std::strerror(errno);
        close(fd);
        unlink(aside.c_str());
        return false;
    }
    PngErrors errors;
    bool ok = WriteInto(file, frame, &errors);
    if (ok && std::fflush(file) != 0) errors.writeErrno = errno;
    // The data is synced before the rename; EINVAL is tolerated, as fsync gives it where syncing
    // is unsupported.
    if (ok && !errors.writeErrno && fsync(fileno(file)) != 0 && errno != EINVAL) errors.writeErrno = errno;
    // The stream is closed even after a failure, and an earlier errno is kept over this one.
    if (std::fclose(file) != 0 && !errors.writeErrno) errors.writeErrno = errno;
    ok = ok && !errors.writeErrno;
    if (ok && std::rename(aside.c_str(), path) != 0) {
        errors.writeErrno = errno;
        ok = false;
    }
    if (!ok) {
        unlink(aside.c_str());
        *error = errors.writeErrno ? std::strerror(errors.writeErrno) : errors.message;
    }
    return ok;
}
