// The tools' 8-bit BMP reader (tests/support/bmp.h): rows upright from either order, the padding
// of each row skipped, the colour table read from after the info header, and what is not such a
// file refused without touching the picture.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/bmp.h"
#include "tests/support/files.h"

namespace {

struct Shape {
    int width, height;  // height < 0: the rows are stored top-down
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t infoSize = 40;  // a longer info header moves the colour table
    uint32_t colours = 0;    // colours used; 0 means 256
    size_t cut = 0;          // bytes taken off the end
};

// Colour i of the fixtures' table, as 0xRRGGBB: red i, green 2i, blue 3i.
uint32_t Colour(uint32_t i) {
    return (i & 0xFF) << 16 | (2 * i & 0xFF) << 8 | (3 * i & 0xFF);
}

// A BMP whose pixel at (x, y) from the top is x + 16 * y and whose colours are Colour(i), with each
// row's padding filled with 0xEE.
Bytes MakeBmp(const Shape& s) {
    int rows = s.height < 0 ? -s.height : s.height;
    int stride = (s.width + 3) & ~3;
    uint32_t colours = s.colours ? s.colours : 256;
    uint32_t offset = 14 + s.infoSize + 4 * colours;
    Bytes out;
    PutText(out, "BM");
    Put32(out, offset + stride * rows);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, s.infoSize);
    Put32(out, (uint32_t)s.width);
    Put32(out, (uint32_t)s.height);
    Put16(out, 1);
    Put16(out, s.bits);
    Put32(out, s.compression);
    Put32(out, stride * rows);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, s.colours);
    Put32(out, 0);
    out.resize(14 + s.infoSize, 0);
    for (uint32_t i = 0; i < colours; i++) {
        out.push_back((uint8_t)(3 * i));  // blue
        out.push_back((uint8_t)(2 * i));  // green
        out.push_back((uint8_t)i);        // red
        out.push_back(0);
    }
    for (int stored = 0; stored < rows; stored++) {
        int y = s.height < 0 ? stored : rows - 1 - stored;
        for (int x = 0; x < stride; x++) out.push_back(x < s.width ? (uint8_t)(x + 16 * y) : 0xEE);
    }
    out.resize(out.size() - s.cut);
    return out;
}

TEST(BmpReader, ReadsRowsUprightWithoutTheirPaddingAndTheColourTable) {
    struct Case {
        const char* what;
        Shape shape;
    } cases[] = {
        {"bottom-up, padded rows", {5, 3}},
        {"top-down", {5, -3}},
        {"rows without padding", {8, 2}},
        {"a longer info header", {3, 2, 8, 0, 124}},
        {"a short colour table", {3, 2, 8, 0, 40, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        WriteFile("picture.bmp", MakeBmp(c.shape));
        Bmp8 picture;
        ASSERT_TRUE(ReadBmp8("picture.bmp", &picture));
        int rows = c.shape.height < 0 ? -c.shape.height : c.shape.height;
        ASSERT_EQ(picture.width, c.shape.width);
        ASSERT_EQ(picture.height, rows);
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < c.shape.width; x++)
                ASSERT_EQ(picture.pixels[(size_t)y * c.shape.width + x], x + 16 * y) << x << "," << y;
        uint32_t colours = c.shape.colours ? c.shape.colours : 256;
        for (uint32_t i = 0; i < 256; i++)
            ASSERT_EQ(picture.palette[i], i < colours ? Colour(i) : 0u) << "colour " << i;
    }
}

TEST(BmpReader, RefusesWhatIsNotAWholeUncompressed8BitPicture) {
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no file at all", {}},
        {"24 bits a pixel", MakeBmp({4, 2, 24})},
        {"run-length compressed", MakeBmp({4, 2, 8, 1})},
        {"no width", MakeBmp({0, 2})},
        {"no rows", MakeBmp({4, 0})},
        {"the last row cut short", MakeBmp({4, 2, 8, 0, 40, 0, 1})},
        {"only the headers", MakeBmp({4, 2, 8, 0, 40, 0, 1024 + 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        if (!c.bytes.empty()) WriteFile("picture.bmp", c.bytes);
        Bmp8 picture;
        picture.width = 7;
        EXPECT_FALSE(ReadBmp8("picture.bmp", &picture));
        EXPECT_EQ(picture.width, 7);
        EXPECT_TRUE(picture.pixels.empty());
    }
}

}  // namespace
