// picture_test.cpp -- pictures from other editors (a BMP in its own palette, PNG files indexed, true
// colour and with alpha) loaded, drawn keyed on the test host and held against a model of the
// nearest-colour mapping; loading into an image of the picture's size; files that are refused.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/files.h"
#include "display/bitmap.h"
#include "display/image.h"
#include "display/picture.h"
#include "draw/sprite.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/png_files.h"

namespace {

// Fills the target before each keyed draw, so a key pixel drawn by mistake shows as 0 where 250
// was expected.
constexpr uint8_t kPaper = 250;

struct Colour {
    uint8_t r, g, b, a;
};

// The model's mapping: transparent below half alpha, else the nearest entry from 1 up, the first
// of equals.
uint8_t Nearest(const Colour& c) {
    // Alpha 127 gives the key and 128 goes on to the search. This is the one way to get 0, because
    // the loop below settles on an index of at least 1.
    if (c.a < 128) return 0;
    // A best of -1 means no candidate yet, so entry 1 is taken whatever its distance.
    int best = -1, index = 0;
    for (int i = 1; i < 256; ++i) {
        const PALETTEENTRY& e = g_paletteTable[i];
        // The byte operands are promoted to int, so differences may be negative before squaring.
        // The largest sum, 3 * 255 * 255 = 195075, fits easily.
        int d = (e.peRed - c.r) * (e.peRed - c.r) + (e.peGreen - c.g) * (e.peGreen - c.g) +
                (e.peBlue - c.b) * (e.peBlue - c.b);
        // The strict comparison keeps the lower index when two entries are equally near.
        if (best < 0 || d < best) best = d, index = i;
    }
    return (uint8_t)index;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenTestDisplay(), 1);
        // A screen palette of a few levels, where index 0 (the key) is black and so is index 6:
        // an opaque black pixel must land on 6, never on the key.
        for (int i = 0; i < 256; ++i)
            g_paletteTable[i] = {(BYTE)((i * 47) % 256), (BYTE)((i * 91) % 256), (BYTE)((i * 13) % 256), 0};
        g_paletteTable[0] = {0, 0, 0, 0};
        // The formula gives entry 6 the colour (26, 34, 78). Since 47 is odd, the 256 red values
        // all differ, so after this line entry 6 is the one black from index 1 up.
        g_paletteTable[6] = {0, 0, 0, 0};
    }
    // Runs even when an assertion ended the test early, so images kept in the members are still
    // given back, and before the display closes.
    void TearDown() override {
        DestroyImage(picture_);
        DestroyImage(target_);
        CloseTestDisplay();
    }

    TestDir dir_;
    Image* picture_ = nullptr;
    Image* target_ = nullptr;
};

// The casts wrap modulo 256: at (7, 0) red is 287, stored as 31. The file writers and the model
// both call this, so they agree on each pixel without sharing any loader code.
Colour Source(int x, int y) {
    return Colour{(uint8_t)(x * 41 + y * 7), (uint8_t)(y * 67 + 3), (uint8_t)(x * y * 29 + 100), 255};
}

TEST_F(PictureTest, PicturesFromOtherEditorsDrawAsTheNearestColoursWithTheKeyKept) {
    struct Case {
        const char* what;
        int width, height;
        std::function<Bytes()> file;
        std::function<Colour(int, int)> colour;  // what the file holds at each pixel
    };
    // The BMP's own palette: its entries differ from the screen's, and entry 0 is its key.
    std::vector<Rgb> bmpPalette;
    for (int i = 0; i < 16; ++i)
        bmpPalette.push_back({(uint8_t)(i * 16), (uint8_t)(255 - i * 9), (uint8_t)(i * i)});
    // In a 10 by 6 picture the sum reaches 19, so the key turns up inside the picture too, for
    // instance at (6, 5), where 6 + 10 = 16 wraps to 0.
    auto bmpIndex = [](int x, int y) { return (uint8_t)((x + 2 * y) % 16); };
    // Captures by value, so it has to come after the loop that fills bmpPalette; an earlier copy
    // would be empty.
    auto bmpColour = [=](int x, int y) {
        // Palette entry 0 is the green (0, 255, 0), yet the model gives it alpha 0: in a BMP the
        // index decides transparency, not the colour.
        uint8_t i = bmpIndex(x, y);
        return i == 0 ? Colour{0, 0, 0, 0}
                      : Colour{bmpPalette[i].red, bmpPalette[i].green, bmpPalette[i].blue, 255};
    };
    std::vector<uint8_t> plte;
    for (int i = 0; i < 8; ++i) {
        plte.push_back((uint8_t)(i * 30));
        plte.push_back((uint8_t)(200 - i * 20));
        plte.push_back((uint8_t)(i == 5 ? 0 : 90));
    }
    plte[15] = plte[16] = plte[17] = 0;  // entry 5 is opaque black
    // The copy of plte is taken after entry 5 was blackened. Entry 2 is the transparent one, for
    // instance at (1, 1), and must match the transparency list of the PNG below.
    auto plteColour = [plte](int x, int y) {
        int i = (x + y) % 8;
        return Colour{plte[i * 3], plte[i * 3 + 1], plte[i * 3 + 2], (uint8_t)(i == 2 ? 0 : 255)};
    };
    // Neighbouring pixels fall on both sides of the threshold: (3, 1) gives 122 and becomes the
    // key, (3, 2) gives 133 and is opaque.
    auto alphaOf = [](int x, int y) { return (uint8_t)((x * 37 + y * 11) % 256); };
    const Case cases[] = {
        {"a BMP in another palette, 10 wide (so 12 with the key beyond)", 10, 6,
         [=] { return MakeBmp(10, 6, bmpPalette, bmpIndex, 16); }, bmpColour},
        {"an indexed PNG with a transparent entry and an opaque black one", 9, 5,
         [=] {
             PngSpec s;
             s.width = 9;
             s.height = 5;
             s.colourType = PNG_COLOR_TYPE_PALETTE;
             s.palette = plte;
             // The list covers entries 0 to 2; PNG treats palette entries beyond it as opaque, so
             // entry 5 stays an opaque black.
             s.transparency = {255, 255, 0};
             // The same formula as in plteColour; the two have to change together.
             s.sample = [](int x, int y, int) { return (unsigned)((x + y) % 8); };
             return WritePng(s);
         },
         plteColour},
        {"a true colour PNG", 13, 7,
         [] {
             PngSpec s;
             s.width = 13;
             s.height = 7;
             s.sample = [](int x, int y, int c) {
                 Colour k = Source(x, y);
                 return (unsigned)(c == 0 ? k.r : c == 1 ? k.g : k.b);
             };
             return WritePng(s);
         },
         Source},
        {"a PNG with alpha: below half is the key, half and above opaque", 16, 16,
         [=] {
             PngSpec s;
             s.width = 16;
             s.height = 16;
             s.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
             s.sample = [=](int x, int y, int c) {
                 Colour k = Source(x, y);
                 return (unsigned)(c == 0 ? k.r : c == 1 ? k.g : c == 2 ? k.b : alphaOf(x, y));
             };
             return WritePng(s);
         },
         [=](int x, int y) {
             Colour k = Source(x, y);
             k.a = alphaOf(x, y);
             return k;
         }},
    };
    for (const Case& c : cases) {
        // The name has no extension, so BMP and PNG can be told apart only by their contents.
        WriteFile("picture", c.file());
        DestroyImage(picture_);
        picture_ = LoadPicture("picture");
        ASSERT_NE(picture_, nullptr) << c.what << ": " << LoadFailure();
        EXPECT_STREQ(LoadFailure(), "") << c.what;
        // Widths round up to a multiple of four: 9 and 10 become 12, 13 becomes 16, and 16 stays.
        int rounded = (c.width + 3) / 4 * 4;
        ASSERT_EQ(picture_->width, rounded) << c.what;
        ASSERT_EQ(picture_->height, c.height) << c.what;

        // Drawn keyed at (3, 2) on paper: the model's index where the picture is opaque.
        DestroyImage(target_);
        // The largest picture, 16 by 16 at (3, 2), ends at (19, 18), so nothing is clipped. The
        // width 32 needs no rounding and serves as the row length of expected.
        target_ = CreateImage(32, 24);
        FillImageRect(target_, kPaper, nullptr);
        DrawImage(target_, picture_, 3, 2, nullptr, kDrawKeyed, 0);
        // The two models start differently: expected as paper, mapped as key. Columns added by the
        // rounding are not visited below, so they stay paper in one and 0 in the other.
        std::vector<uint8_t> expected((size_t)32 * 24, kPaper), mapped((size_t)rounded * c.height, 0);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t index = Nearest(c.colour(x, y));
                mapped[(size_t)y * rounded + x] = index;
                if (index != 0) expected[(size_t)(y + 2) * 32 + x + 3] = index;
            }
        EXPECT_EQ(SurfaceDifferences(target_, expected), "") << c.what;
        EXPECT_EQ(ReadPixelBlock(picture_), mapped) << c.what << ": the pixel block is upright";
        EXPECT_EQ(ReadSurface(picture_), mapped) << c.what;
    }
}

TEST_F(PictureTest, ATopDownBmpReadsUpright) {
    Bytes file = MakeBmp(
        4, 3, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, [](int, int y) { return y + 1; }, 4);
    // Rewritten top-down: a negative height, and the rows in the other order.
    int32_t height = -3;
    // Byte 22 is the height field of the BMP header: 14 bytes of file header, then 4 of size and 4
    // of width.
    std::memcpy(&file[22], &height, 4);
    // Four pixels fill a row without padding, so the last 12 bytes are the three rows. They are
    // copied first because the loop overwrites the place it would otherwise read from.
    Bytes rows(file.end() - 12, file.end());
    for (int r = 0; r < 3; ++r)
        std::copy(rows.begin() + (2 - r) * 4, rows.begin() + (3 - r) * 4, file.end() - 12 + r * 4);
    WriteFile("down.bmp", file);
    picture_ = LoadPicture("down.bmp");
    ASSERT_NE(picture_, nullptr) << LoadFailure();
    std::vector<uint8_t> pixels = ReadSurface(picture_);
    EXPECT_EQ(pixels[0], Nearest({255, 0, 0, 255}));
    EXPECT_EQ(pixels[4], Nearest({0, 255, 0, 255}));
    EXPECT_EQ(pixels[8], Nearest({0, 0, 255, 255}));
}

TEST_F(PictureTest, LoadingIntoAnImageTakesOnlyItsSizeAndCanBeRepeated) {
    PngSpec spec;
    spec.width = 6;
    spec.height = 4;
    spec.sample = [](int x, int, int c) { return (unsigned)(c == 0 ? x * 40 : 10); };
    WriteFile("six.png", WritePng(spec));
    picture_ = CreateImage(6, 4);  // 8 wide: the rounded width is the file's too
    ASSERT_TRUE(LoadPictureInto("six.png", picture_)) << LoadFailure();
    std::vector<uint8_t> first = ReadSurface(picture_);
    // Column 7 of the first row: the picture ends at column 5, and the rounded width is 8.
    EXPECT_EQ(first[7], 0) << "the columns past the picture are the key";
    ASSERT_TRUE(LoadPictureInto("six.png", picture_)) << "again, as a reload does";
    EXPECT_EQ(ReadSurface(picture_), first);

    // One size is wrong in width only, since 9 rounds past 8, and one in height only, so each
    // check is tried alone.
    for (auto size : {std::make_pair(9, 4), std::make_pair(6, 5)}) {
        Image* other = CreateImage(size.first, size.second);
        // A uniform mark, so even a partly written image fails the comparison below.
        FillImageRect(other, 33, nullptr);
        EXPECT_FALSE(LoadPictureInto("six.png", other));
        EXPECT_NE(std::string(LoadFailure()).find("six.png: its size, 6 by 4"), std::string::npos)
            << LoadFailure();
        EXPECT_EQ(ReadSurface(other), std::vector<uint8_t>((size_t)other->width * other->height, 33))
            << "left as it was";
        DestroyImage(other);
    }
}

TEST_F(PictureTest, FilesThatAreNoPictureAreRefusedWithTheirCause) {
    Bytes bmp = MakeBmp(
        4, 2, {{1, 2, 3}}, [](int, int) { return 0; }, 1);
    Bytes fourBit = bmp;
    // Byte 28 holds the bits per pixel, 14 bytes into the information header.
    fourBit[28] = 4;
    Bytes cut(bmp.begin(), bmp.end() - 3);
    // Rewrites the low two bytes of width and height, low byte first, and leaves the pixels alone.
    // So 20000, which is 0x4E20, is stored as 0x20 then 0x4E.
    auto claiming = [&](uint16_t width, uint16_t height) {
        Bytes file = bmp;
        file[18] = (uint8_t)width, file[19] = (uint8_t)(width >> 8);
        file[22] = (uint8_t)height, file[23] = (uint8_t)(height >> 8);
        return file;
    };
    PngSpec spec;
    spec.sample = [](int, int, int) { return 7u; };
    Bytes png = WritePng(spec);
    Bytes brokenPng = png;
    // Signature, length and chunk type take 16 bytes and the width 4 more, so this is the top byte
    // of the height.
    brokenPng[20] ^= 0xFF;  // inside the header chunk: its CRC no longer matches
    // The 8000 by 2000 claim passes the size limit but would need 16,000,000 bytes of pixels, so
    // it has to be caught by comparing with the file's length.
    const struct {
        const char* name;
        Bytes file;
        const char* cause;
    } cases[] = {
        {"four.bmp", fourBit, "four.bmp: not an 8-bit picture"},
        {"cut.bmp", cut, "cut.bmp: cut short"},
        {"text.bmp", Bytes{'h', 'e', 'l', 'l', 'o'}, "text.bmp: not a BMP picture"},
        {"wide.bmp", claiming(20000, 2), "wide.bmp: an impossible size"},
        {"claims.bmp", claiming(8000, 2000), "claims.bmp: cut short"},
        {"broken.png", brokenPng, "broken.png: not a readable PNG picture ("},
        {"empty.png", Bytes{}, "empty.png: "},
    };
    for (const auto& c : cases) {
        WriteFile(c.name, c.file);
        EXPECT_EQ(LoadPicture(c.name), nullptr) << c.name;
        std::string cause = LoadFailure();
        // Searching backwards from position 0 can match only there, so this tests that the message
        // starts with the cause; what follows, such as the PNG library's own words, is left open.
        EXPECT_EQ(cause.rfind(c.cause, 0), 0u) << c.name << ": " << cause;
        EXPECT_EQ(cause.find('\n'), std::string::npos) << cause;
    }
    EXPECT_EQ(LoadPicture("missing.png"), nullptr);
    EXPECT_STREQ(LoadFailure(), "missing.png: missing");
    EXPECT_EQ(LoadPicture(nullptr), nullptr);
}

TEST(MapToScreenPaletteTest, KeyAndTies) {
    // With all entries the same grey, ties are certain, and the three reds set next are the only
    // other colour.
    for (PALETTEENTRY& e : g_paletteTable) e = {10, 10, 10, 0};
    g_paletteTable[0] = {200, 0, 0, 0};
    g_paletteTable[40] = {200, 0, 0, 0};
    g_paletteTable[41] = {200, 0, 0, 0};
    EXPECT_EQ(MapToScreenPalette(200, 0, 0, 255), 40) << "the key's own colour goes to its first twin";
    EXPECT_EQ(MapToScreenPalette(200, 0, 0, 128), 40) << "half alpha is opaque";
    EXPECT_EQ(MapToScreenPalette(200, 0, 0, 127), 0) << "below half is the key";
    // Black is 300 away from the grey and 40000 from the red, so all the grey entries tie.
    EXPECT_EQ(MapToScreenPalette(0, 0, 0, 255), 1) << "ties go to the lowest index from 1";
}

}  // namespace
