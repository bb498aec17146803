// png_files.cpp -- PNG files for tests, through libpng's writer and zlib.
#include "tests/support/png_files.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>

namespace {

// Builds PNG bytes in memory by two routes. WritePng packs samples into rows and has libpng encode
// them, with this callback appending each piece of output to the Bytes that the write struct
// carries as its io pointer. The chunk helpers instead give separate parts for a caller to join:
// PngHeader and Deflate make data, and PngChunk frames it with length and CRC. Failures in libpng
// or zlib abort, so no partial result is returned.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

// Gray and palette pictures both fall through to one sample a pixel.
int Channels(int colourType) {
    switch (colourType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
    }
    return 1;
}

void PutBig32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

}  // namespace

Bytes WritePng(const PngSpec& spec) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error in a later libpng call jumps back here with a nonzero value, so it ends in abort
    // too.
    if (!png || !info || setjmp(png_jmpbuf(png))) abort();
    png_set_write_fn(png, &out, AppendBytes, Flush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, spec.compression);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    std::vector<png_color> palette;
    // Only whole triples count: 7 bytes give 2 colours and the last byte is dropped.
    for (size_t i = 0; i + 2 < spec.palette.size(); i += 3)
        palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), (int)palette.size());
    png_color_16 key = {};
    if (!spec.transparency.empty()) {
        const Bytes& t = spec.transparency;
        if (spec.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, t.data(), (int)t.size(), nullptr);
        } else {
            // Key samples are two bytes each, high byte first: 1, 2 gives 258. Six bytes or more
            // also fill the RGB key.
            key.gray = (png_uint_16)(t[0] << 8 | t[1]);
            if (t.size() >= 6) {
                key.red = (png_uint_16)(t[0] << 8 | t[1]);
                key.green = (png_uint_16)(t[2] << 8 | t[3]);
                key.blue = (png_uint_16)(t[4] << 8 | t[5]);
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
    }
    png_write_info(png, info);
    const int channels = Channels(spec.colourType);
    // Rounded up to whole bytes: 10 one-bit samples take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = ((size_t)spec.width * channels * spec.depth + 7) / 8;
    std::vector<Bytes> rows((size_t)spec.height, Bytes(rowBytes, 0));
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < channels; ++c) {
                // The mask keeps a sample from spilling into its neighbours' bits when it is
                // packed below.
                unsigned v = spec.sample(x, y, c) & ((1u << spec.depth) - 1);
                size_t s = (size_t)x * channels + c;
                Bytes& row = rows[(size_t)y];
                if (spec.depth == 16) {
                    row[2 * s] = (uint8_t)(v >> 8);
                    row[2 * s + 1] = (uint8_t)v;
                } else if (spec.depth == 8) {
                    row[s] = (uint8_t)v;
                } else {
                    size_t bit = s * spec.depth;
                    // Samples fill a byte from its high end: at depth 2, sample 1 starts at bit 2
                    // and shifts by 8 - 2 - 2 = 4, so 3 becomes 0x30. The OR relies on the rows
                    // starting at zero.
                    row[bit / 8] |= (uint8_t)(v << (8 - spec.depth - bit % 8));
                }
            }
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows) pointers.push_back(row.data());
    // Takes the whole picture at once because an interlaced file goes over the rows in several
    // passes.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes PngChunk(const char* type, const Bytes& data) {
    Bytes out;
    PutBig32(out, (uint32_t)data.size());
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers type and data but not the length, so it is taken over body alone.
    PutBig32(out, (uint32_t)crc32(0, body.data(), (uInt)body.size()));
    return out;
}

Bytes PngHeader(uint32_t width, uint32_t height, int depth, int colourType, int interlace) {
    Bytes out;
    PutBig32(out, width);
    PutBig32(out, height);
    out.push_back((uint8_t)depth);
    out.push_back((uint8_t)colourType);
    out.push_back(0);
    out.push_back(0);
    out.push_back((uint8_t)interlace);
    return out;
}

Bytes Deflate(const Bytes& raw, int level) {
    uLongf size = compressBound((uLong)raw.size());
    Bytes out(size);
    // size goes in as the worst-case room and comes back as the bytes written, to which out is
    // then cut.
    if (compress2(out.data(), &size, raw.data(), (uLong)raw.size(), level) != Z_OK) abort();
    out.resize(size);
    return out;
}

Bytes PngSignature() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
}
