// web_png_test.cpp -- the web host's own PNG writer, read back by libpng: every index and every
// colour of the palette as given, whatever the size (one pixel; rows that fill several stored
// blocks, and one that ends exactly on a block's end) and whatever lies past each row's width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/web/web_png.h"
#include "tests/support/files.h"
#include "tests/support/png_read.h"

namespace {

TEST(WebPng, LibpngReadsBackEveryIndexAndColour) {
    TestDir dir;
    struct Case {
        const char* name;
        int width, height, padding;
    } cases[] = {
        {"the demo's screen", 640, 480, 0},   {"one pixel", 1, 1, 0},
        {"rows padded", 33, 7, 15},           {"a block's end exactly", 65535 / 5 - 1, 5, 3},
        {"a long thin picture", 1, 70000, 0}, {"an empty stream's worth", 2, 1, 0},
    };
    for (const Case& c : cases) {
        int pitch = c.width + c.padding;
        std::vector<uint8_t> pixels((size_t)pitch * c.height, 0xEE);
        std::vector<uint8_t> packed;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t index = (uint8_t)(x * 7 + y * 13 + (x ^ y));
                pixels[(size_t)y * pitch + x] = index;
                packed.push_back(index);
            }
        HostColour colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = {(uint8_t)i, (uint8_t)(255 - i), (uint8_t)(i * 37)};
        std::vector<uint8_t> bytes = EncodePng({pixels.data(), pitch, c.width, c.height, colours});
        WriteFile("shot.png", bytes);
        DecodedPng png = ReadPng("shot.png");
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(png.width, c.width) << c.name;
        EXPECT_EQ(png.height, c.height) << c.name;
        EXPECT_EQ(png.indexes, packed) << c.name;
        EXPECT_EQ(png.colours, std::vector<HostColour>(colours, colours + 256)) << c.name;
    }
}

}  // namespace
