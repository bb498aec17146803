// picture.cpp -- loading a BMP or PNG file of any palette or colour type: read, decoded to colours,
// then mapped to the screen palette, nearest colour by nearest colour.
#include "display/picture.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/files.h"
#include "display/bitmap.h"
#include "display/bitmap_reload.h"
#include "display/png/png_reader.h"

namespace {

// Reads the whole file, up to kMaxPictureFileSize bytes; false with the cause noted.
bool ReadWholeFile(const char* fileName, std::vector<uint8_t>* bytes) {
    FILE* file = OpenInputFile(fileName, "rb");
    if (!file) return false;
    bytes->clear();
    uint8_t block[65536];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // The size is tested before the block is added, so the vector never holds more than the
        // limit; a file of exactly kMaxPictureFileSize bytes passes.
        if (bytes->size() + got > (size_t)kMaxPictureFileSize) {
            tooLarge = true;
            break;
        }
        bytes->insert(bytes->end(), block, block + got);
    }
    // fread returns 0 both at the end and on an error, so ferror tells them apart, and it must be
    // asked before the file is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge)
        NoteLoadFailure(fileName, "larger than the %ld bytes a picture may have", kMaxPictureFileSize);
    if (failed) NoteLoadFailure(fileName, "could not be read");
    return !tooLarge && !failed;
}

bool IsPng(const std::vector<uint8_t>& bytes) {
    // These four bytes only pick the decoder; a file that begins like this but is damaged further
    // on is refused by DecodePng, not tried as a BMP.
    return bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

// The file's picture as colours; false with the cause noted.
bool Decode(const char* fileName, DecodedPicture* picture) {
    ClearLoadFailure();
    if (!fileName) return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, &bytes)) return false;
    if (!IsPng(bytes)) return ReadBitmapPicture(fileName, picture);
    std::string why;
    if (DecodePng(bytes.data(), bytes.size(), picture, &why)) return true;
    NoteLoadFailure(fileName, "not a readable PNG picture (%s)", why.c_str());
    return false;
}

// Writes the mapped picture into the image's pixel block, upright, then into its surface.
bool PutPicture(const char* fileName, const DecodedPicture& picture, Image* image) {
    std::unordered_map<uint32_t, uint8_t> mapped;  // each colour's index, found once
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* pixel = picture.rgba.data() + (size_t)y * picture.width * 4;
        unsigned char* row = image->rows[y];
        for (int x = 0; x < picture.width; ++x, pixel += 4) {
            // Pixels with alpha below 128 share the key 0 whatever their colour, and the others
            // carry 0xFF in the top byte, so opaque black (0xFF000000) stays apart from
            // transparent. Each distinct key goes through the 255-entry search once.
            uint32_t colour = pixel[3] < 128 ? 0 : 0xFF000000u | pixel[0] << 16 | pixel[1] << 8 | pixel[2];
            auto found = mapped.find(colour);
            if (found == mapped.end())
                found =
                    mapped.emplace(colour, MapToScreenPalette(pixel[0], pixel[1], pixel[2], pixel[3])).first;
            row[x] = found->second;
        }
        // Columns added by the rounding become the colour key: a picture 5 wide in an image 8 wide
        // gets three zeros a row.
        std::memset(row + picture.width, 0, (size_t)(image->width - picture.width));
    }
    // The rows were written top first, and WritePixelBlockToSurface reads this field, so an image
    // that held a bottom-up picture must be reset before the call.
    image->flippedRows = 0;
    if (WritePixelBlockToSurface(image, image->height)) return true;
    NoteLoadFailure(fileName, "its picture could not be put on its surface");
    return false;
}

}  // namespace

uint8_t MapToScreenPalette(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    if (alpha < 128) return 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, below this starting value, so entry
    // 1 is always taken first and the search ends on a real entry.
    int best = 1 << 30, result = 1;
    for (int i = 1; i < 256; ++i) {
        const PALETTEENTRY& entry = g_paletteTable[i];
        int dr = entry.peRed - red, dg = entry.peGreen - green, db = entry.peBlue - blue;
        int d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return (uint8_t)result;
}

Image* LoadPicture(const char* fileName) {
    DecodedPicture picture;
    if (!Decode(fileName, &picture)) return nullptr;
    Image* image = CreateImage(picture.width, picture.height);
    if (!image) {
        NoteLoadFailure(fileName, "no image of %d by %d could be made for it", picture.width, picture.height);
        return nullptr;
    }
    // The new image has not been handed to the caller yet, so a failure must destroy it here or it
    // would leak.
    if (!PutPicture(fileName, picture, image)) {
        DestroyImage(image);
        return nullptr;
    }
    WatchMappedPicture(fileName, image);
    return image;
}

bool LoadPictureInto(const char* fileName, Image* image) {
    DecodedPicture picture;
    if (!image || !image->surface || !Decode(fileName, &picture)) return false;
    // Repeats CreateImage's rounding, so a picture 5 wide fits an image 8 wide. The match matters
    // because PutPicture writes into image->rows by the picture's width and height without a check
    // of its own.
    int rounded = picture.width % 4 == 0 ? picture.width : picture.width + 4 - picture.width % 4;
    if (rounded != image->width || picture.height != image->height) {
        NoteLoadFailure(fileName, "its size, %d by %d, is not the %d by %d picture's", picture.width,
                        picture.height, image->width, image->height);
        return false;
    }
    if (!PutPicture(fileName, picture, image)) return false;
    WatchMappedPicture(fileName, image);
    return true;
}
