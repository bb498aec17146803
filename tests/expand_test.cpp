// expand_test.cpp -- palette expansion of finished frames: every width and pitch gives what a
// plain lookup per pixel gives, and nothing outside the rows is written.
#include <gtest/gtest.h>

#include <vector>

#include "platform/expand.h"

TEST(ExpandFrameTest, MatchesAPlainLookupForEveryWidthAndPitch) {
    PALETTEENTRY palette[256];
    for (int i = 0; i < 256; i++) palette[i] = PALETTEENTRY{(BYTE)i, (BYTE)(255 - i), (BYTE)(i * 7), 0};
    uint32_t table[256];
    BuildPaletteTable(palette, table);
    // Entry 1 holds red 1, green 255 - 1 = 254 (0xFE) and blue 7. The three differ, so swapped
    // channels cannot pass.
    EXPECT_EQ(table[1], 0xFF01FE07u) << "opaque alpha, then red, green, blue";

    const uint32_t kGuard = 0xDEADBEEF;
    for (int width = 1; width <= 70; width++) {
        for (int padding : {0, 3, 16}) {
            // pitch counts source bytes, while outPitch is in bytes of 4-byte pixels and leaves
            // five guard pixels after each row.
            const int height = 3, pitch = width + padding, outPitch = (width + 5) * 4;
            std::vector<uint8_t> pixels((size_t)pitch * height);
            for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)(i * 37 + width);
            std::vector<uint32_t> out((size_t)(outPitch / 4) * height, kGuard);
            ExpandFrame(pixels.data(), pitch, width, height, table, out.data(), outPitch);
            for (int y = 0; y < height; y++)
                for (int x = 0; x < outPitch / 4; x++) {
                    uint32_t got = out[(size_t)y * (outPitch / 4) + x];
                    // The guard's top byte is 0xDE, not the 0xFF of an opaque entry, so a pixel
                    // written past the width cannot pass for an untouched one.
                    uint32_t want = x < width ? table[pixels[(size_t)y * pitch + x]] : kGuard;
                    ASSERT_EQ(got, want) << "width " << width << " padding " << padding << " at " << x << "," << y;
                }
        }
    }
}
