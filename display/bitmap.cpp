// bitmap.cpp -- 8-bit uncompressed BMP files: pixels into an image, the colour table into the
// screen palette; the program's copy of the palette and nearest-colour matching against it.
#include "display/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/files.h"
#include "display/bitmap_reload.h"
#include "display/decoded_picture.h"
#include "display/device.h"

PALETTEENTRY g_paletteTable[256];

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // the smallest info header that has every field read here
constexpr int kMaxEntries = 256;

// What both loaders take from the two headers.
struct BmpHeader {
    int width;           // the low 16 bits of biWidth, signed
    int height;          // the low 16 bits of biHeight, signed; rows are stored bottom row first
    int entries;         // colour-table entries, 0 already turned into 256
    uint32_t offBits;    // bfOffBits: where the pixel rows start
    int64_t headersEnd;  // the file offset just after the info header, where the table starts
    int64_t fileSize;
};

uint32_t Read32(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint16_t Read16(const unsigned char* p) {
    return (uint16_t)(p[0] | p[1] << 8);
}

int64_t FileSize(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

const char* CompressionName(uint32_t compression) {
    switch (compression) {
        case 1:
            return "8-bit run-length encoding";
        case 2:
            return "4-bit run-length encoding";
        case 3:
            return "bit fields";
        case 4:
            return "JPEG";
        case 5:
            return "PNG";
    }
    return "an unknown compression";
}

// Reads the headers and the colour table (into table, 4 bytes per entry). The table starts after
// the biSize bytes of the info header, which later versions of the format make longer than 40.
// False for a file that is too short for them, lacks the 'BM' signature, is not 8 bits per pixel,
// is compressed, has an info header shorter than 40 bytes or longer than the file, or lists more
// entries than the 256 a palette holds; the cause is noted beside (common/files.h).
bool ReadHeaderAndTable(const char* fileName, FILE* file, BmpHeader* header, unsigned char* table) {
    header->fileSize = FileSize(file);
    unsigned char bytes[kFileHeaderSize + kInfoHeaderSize];
    size_t got = header->fileSize < 0 ? 0 : std::fread(bytes, 1, sizeof bytes, file);
    if (got >= 2 && (bytes[0] != 'B' || bytes[1] != 'M')) {
        NoteLoadFailure(fileName, "not a BMP picture");
        return false;
    }
    if (got != sizeof bytes) {
        NoteLoadFailure(fileName, "header outside the file (%lld bytes, shorter than a BMP's headers)",
                        (long long)header->fileSize);
        return false;
    }
    if (Read16(bytes + 28) != 8) {
        NoteLoadFailure(fileName, "not an 8-bit picture (%u bits per pixel)", (unsigned)Read16(bytes + 28));
        return false;
    }
    uint32_t infoSize = Read32(bytes + 14);
    if (infoSize < kInfoHeaderSize) {
        NoteLoadFailure(fileName, "not a BMP picture (an info header of %u bytes)", (unsigned)infoSize);
        return false;
    }
    if ((int64_t)kFileHeaderSize + infoSize > header->fileSize) {
        NoteLoadFailure(fileName, "header outside the file (an info header of %u bytes in a file of %lld)",
                        (unsigned)infoSize, (long long)header->fileSize);
        return false;
    }
    uint32_t compression = Read32(bytes + 30);
    if (compression != 0) {  // BI_RGB only: run-length data is not read
        NoteLoadFailure(fileName, "compressed (%s), which is not read", CompressionName(compression));
        return false;
    }
    uint32_t used = Read32(bytes + 46);
    if (used > (uint32_t)kMaxEntries) {
        NoteLoadFailure(fileName, "a colour table of %u entries, more than the 256 a palette holds",
                        (unsigned)used);
        return false;
    }
    header->entries = used == 0 ? kMaxEntries : (int)used;
    header->width = (int16_t)Read16(bytes + 18);
    header->height = (int16_t)Read16(bytes + 22);
    header->offBits = Read32(bytes + 10);
    header->headersEnd = (int64_t)kFileHeaderSize + infoSize;
    size_t tableSize = (size_t)header->entries * 4;
    if (std::fseek(file, (long)(kFileHeaderSize + infoSize), SEEK_SET) != 0 ||
        std::fread(table, 1, tableSize, file) != tableSize) {
        NoteLoadFailure(fileName, "colour table outside the file (%d entries in a file of %lld bytes)",
                        header->entries, (long long)header->fileSize);
        return false;
    }
    return true;
}

void WriteDefaultPalette() {
    for (int i = 0; i < 256; ++i) {
        g_paletteTable[i].peRed = (BYTE)(((i >> 5) & 7) * 255 / 7);
        g_paletteTable[i].peGreen = (BYTE)(((i >> 2) & 7) * 255 / 7);
        g_paletteTable[i].peBlue = (BYTE)((i & 3) * 255 / 3);
        g_paletteTable[i].peFlags = 0;
    }
}

// Makes g_paletteTable the screen palette through a new palette object, which replaces (and
// releases) the one made before. When no object can be made the screen keeps its palette.
void ApplyPaletteTable() {
    if (!g_directDraw) return;
    IDirectDrawPalette* palette = nullptr;
    g_directDraw->CreatePalette(DDPCAPS_8BIT, g_paletteTable, &palette, nullptr);
    if (!palette) return;
    if (g_palette) g_palette->Release();
    g_palette = palette;
    if (g_primarySurface) g_primarySurface->SetPalette(g_palette);
}

}  // namespace

bool LoadBitmapImage(const char* fileName, Image* image) {
    ClearLoadFailure();
    if (!fileName || !image || !image->surface) return false;
    FILE* file = OpenInputFile(fileName, "rb");
    if (!file) return false;
    BmpHeader header;
    unsigned char table[kMaxEntries * 4];
    if (!ReadHeaderAndTable(fileName, file, &header, table)) {
        std::fclose(file);
        return false;
    }
    int w = header.width, h = header.height;
    int stride = w % 4 == 0 ? w : w + 4 - w % 4;
    // Only a file made for this image is read: the same row length, and no more rows than it has.
    // A negative height (a top-down file) or width is refused as well.
    if (w <= 0 || h <= 0 || stride != image->width || h > image->height) {
        NoteLoadFailure(fileName, "its size, %d by %d, does not fit the %d by %d picture", w, h, image->width,
                        image->height);
        std::fclose(file);
        return false;
    }
    // The rows start at bfOffBits, which must lie after the headers and inside the file.
    if (header.offBits < header.headersEnd || header.offBits > header.fileSize ||
        std::fseek(file, (long)header.offBits, SEEK_SET) != 0) {
        NoteLoadFailure(fileName,
                        "pixel offset %u outside the file's pixels (headers end at %lld, the file at %lld)",
                        (unsigned)header.offBits, (long long)header.headersEnd, (long long)header.fileSize);
        std::fclose(file);
        return false;
    }
    // A file that ends early leaves the rest of the pixel block as it was, and the picture is
    // still taken: the cause is noted all the same, for the program's line.
    size_t read = std::fread(image->pixels, 1, (size_t)h * (size_t)stride, file);
    std::fclose(file);
    // The block holds the file's bottom-up rows; the surface gets the picture upright.
    image->flippedRows = h;
    if (!WritePixelBlockToSurface(image, h)) {
        NoteLoadFailure(fileName, "its picture could not be put on its surface");
        return false;
    }
    if (read < (size_t)h * (size_t)stride)
        NoteLoadFailure(fileName, "cut short at %lld bytes (%d of its %d rows)", (long long)header.fileSize,
                        (int)(read / (size_t)stride), h);
    WatchPicture(fileName, image);
    return true;
}

bool LoadBitmapPalette(const char* fileName) {
    WriteDefaultPalette();
    ClearLoadFailure();
    if (!fileName) return false;
    FILE* file = OpenInputFile(fileName, "rb");
    if (!file) return false;
    BmpHeader header;
    unsigned char table[kMaxEntries * 4];
    bool read = ReadHeaderAndTable(fileName, file, &header, table);
    std::fclose(file);
    if (!read) return false;
    for (int i = 0; i < header.entries; ++i) {
        // The file stores blue, green, red; the table red, green, blue.
        g_paletteTable[i].peRed = table[i * 4 + 2];
        g_paletteTable[i].peGreen = table[i * 4 + 1];
        g_paletteTable[i].peBlue = table[i * 4 + 0];
        g_paletteTable[i].peFlags = 0;
    }
    ApplyPaletteTable();
    return true;
}

void SetBlackPalette() {
    std::memset(g_paletteTable, 0, sizeof g_paletteTable);
    ApplyPaletteTable();
}

void GetPaletteColour(int index, BYTE* red, BYTE* green, BYTE* blue) {
    // An index outside the table reads as black.
    PALETTEENTRY entry = {};
    if (index >= 0 && index < 256) entry = g_paletteTable[index];
    if (red) *red = entry.peRed;
    if (green) *green = entry.peGreen;
    if (blue) *blue = entry.peBlue;
}

int FindNearestColour(BYTE red, BYTE green, BYTE blue) {
    int best = 200000, result = 0;
    for (int i = 0; i < 256; ++i) {
        BYTE r, g, b;
        GetPaletteColour(i, &r, &g, &b);
        int dr = r - red, dg = g - green, db = b - blue;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

bool ReadBitmapPicture(const char* fileName, DecodedPicture* out) {
    *out = DecodedPicture();
    ClearLoadFailure();
    if (!fileName) return false;
    FILE* file = OpenInputFile(fileName, "rb");
    if (!file) return false;
    BmpHeader header;
    unsigned char table[kMaxEntries * 4] = {};
    bool read = ReadHeaderAndTable(fileName, file, &header, table);
    // A negative height is a top-down file: the rows are stored top row first.
    const bool topDown = header.height < 0;
    const int w = header.width, h = topDown ? -header.height : header.height;
    const int stride = w % 4 == 0 ? w : w + 4 - w % 4;
    if (read && (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
                 (int64_t)w * h > kMaxPicturePixels)) {
        NoteLoadFailure(fileName, "an impossible size, %d by %d", header.width, header.height);
        read = false;
    }
    if (read && (header.offBits < header.headersEnd || header.offBits > header.fileSize ||
                 std::fseek(file, (long)header.offBits, SEEK_SET) != 0)) {
        NoteLoadFailure(fileName, "pixel offset %u outside the file", (unsigned)header.offBits);
        read = false;
    }
    // A file too short for its rows is refused before anything is made for them.
    if (read && (int64_t)header.offBits + (int64_t)stride * h > header.fileSize) {
        NoteLoadFailure(fileName, "cut short at %lld bytes (%d rows of %d bytes need %lld)",
                        (long long)header.fileSize, h, stride,
                        (long long)header.offBits + (long long)stride * h);
        read = false;
    }
    std::vector<unsigned char> indexes;
    if (read) {
        indexes.resize((size_t)stride * h);
        size_t got = std::fread(indexes.data(), 1, indexes.size(), file);
        if (got < indexes.size()) {
            NoteLoadFailure(fileName, "cut short at %lld bytes (%d of its %d rows)",
                            (long long)header.fileSize, (int)(got / (size_t)stride), h);
            read = false;
        }
    }
    std::fclose(file);
    if (!read) return false;
    out->width = w;
    out->height = h;
    out->rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = indexes.data() + (size_t)(topDown ? y : h - 1 - y) * stride;
        unsigned char* pixel = out->rgba.data() + (size_t)y * w * 4;
        for (int x = 0; x < w; ++x, pixel += 4) {
            const unsigned char* entry = table + row[x] * 4;  // past the file's entries: black
            pixel[0] = entry[2];
            pixel[1] = entry[1];
            pixel[2] = entry[0];
            pixel[3] = row[x] == 0 ? 0 : 255;
        }
    }
    return true;
}
