// png_libpng.cpp -- the PNG reader on libpng, from memory, with its errors turned into a refusal
// and its limits set to the pictures this engine takes.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "display/png/png_reader.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;
    char message[200];  // libpng's own words for the first error
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "a chunk cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void OnError(png_structp png, png_const_charp message) {
    Source* source = static_cast<Source*>(png_get_error_ptr(png));
    if (!source->message[0]) std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything that libpng touches lives here, outside the function that calls setjmp.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
};

bool Run(Decoder* d, Source* source, DecodedPicture* out) {
    if (setjmp(png_jmpbuf(d->png))) return false;
    png_set_read_fn(d->png, source, ReadBytes);
    png_set_user_limits(d->png, kMaxPictureSide, kMaxPictureSide);
    // What libpng would only warn about (image data beyond the picture's, say) refuses the file,
    // as our own reader refuses it, so that both take the same files.
    png_set_benign_errors(d->png, 0);
    png_read_info(d->png, d->info);
    png_uint_32 width = png_get_image_width(d->png, d->info), height = png_get_image_height(d->png, d->info);
    if ((int64_t)width * height > kMaxPicturePixels) png_error(d->png, "an absurd size");
    int colourType = png_get_color_type(d->png, d->info);
    png_set_expand(d->png);  // palette to colour, low gray depths to 8 bits, tRNS to alpha
    png_set_strip_16(d->png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d->png);
    png_set_add_alpha(d->png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d->png);
    png_read_update_info(d->png, d->info);
    if (png_get_rowbytes(d->png, d->info) != (size_t)width * 4) png_error(d->png, "an unexpected row size");
    d->pixels.assign((size_t)width * height * 4, 0);
    d->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) d->rows[y] = d->pixels.data() + (size_t)y * width * 4;
    png_read_image(d->png, d->rows.data());
    png_read_end(d->png, nullptr);
    out->width = (int)width;
    out->height = (int)height;
    out->rgba.swap(d->pixels);
    return true;
}

}  // namespace

bool DecodePngLibpng(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why) {
    *out = DecodedPicture();
    Source source{data, size, 0, ""};
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        if (why) *why = "not a PNG picture";
        return false;
    }
    Decoder d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnError, OnWarning);
    if (d.png) d.info = png_create_info_struct(d.png);
    bool done = d.info && Run(&d, &source, out);
    png_destroy_read_struct(&d.png, d.info ? &d.info : nullptr, nullptr);
    if (!done) {
        *out = DecodedPicture();
        if (why) *why = source.message[0] ? source.message : "could not be decoded";
    }
    return done;
}
