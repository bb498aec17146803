// web_gif_test.cpp -- the web host's own GIF writer, read back by giflib's decoder: every frame's
// indexes, its colours (its own table where they are not the first frame's) and its delay, for
// pictures whose codes fill the LZW table many times over, one pixel, and padded rows; a frame of
// another size is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/web/web_gif.h"
#include "tests/support/files.h"
#include "tests/support/gif_read.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_read.h"

namespace {

TEST(WebGif, GiflibReadsBackEveryFrameItsColoursAndItsDelay) {
    TestDir dir;
    struct Case {
        const char* name;
        std::vector<TestPicture> frames;
        std::vector<int> delays;
        std::vector<bool> local;
    } cases[] = {
        {"the demo's screen, the palette changed and back",
         {TestPicture(640, 480, 1, 0), TestPicture(640, 480, 2, 0), TestPicture(640, 480, 3, 9),
          TestPicture(640, 480, 4, 0)},
         {2, 2, 1, 65535},
         {false, false, true, false}},
        {"one pixel", {TestPicture(1, 1, 7, 0), TestPicture(1, 1, 8, 0)}, {0, 3}, {false, false}},
        {"rows padded", {TestPicture(33, 7, 5, 1, 15)}, {4}, {false}},
    };
    for (const Case& c : cases) {
        GifEncoder gif;
        for (size_t i = 0; i < c.frames.size(); ++i)
            ASSERT_TRUE(gif.Add(c.frames[i].View(), c.delays[i])) << c.name;
        WriteFile("frames.gif", gif.Finish());
        DecodedGif decoded = Decode("frames.gif");
        ASSERT_EQ(decoded.error, "") << c.name;
        EXPECT_EQ(decoded.width, c.frames[0].width) << c.name;
        EXPECT_EQ(decoded.height, c.frames[0].height) << c.name;
        ASSERT_EQ(decoded.frames.size(), c.frames.size()) << c.name;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const Decoded& d = decoded.frames[i];
            EXPECT_EQ(d.indexes, c.frames[i].Packed()) << c.name << ", frame " << i;
            EXPECT_EQ(d.colours, std::vector<HostColour>(c.frames[i].colours, c.frames[i].colours + 256))
                << c.name << ", frame " << i;
            EXPECT_EQ(d.delay, c.delays[i]) << c.name << ", frame " << i;
            EXPECT_EQ(d.local, c.local[i]) << c.name << ", frame " << i;
        }
    }
    GifEncoder gif;
    EXPECT_TRUE(gif.Add(TestPicture(8, 8, 1, 0).View(), 2));
    EXPECT_FALSE(gif.Add(TestPicture(9, 8, 1, 0).View(), 2)) << "a frame of another size";
    EXPECT_EQ(gif.Frames(), 1);
    EXPECT_TRUE(GifEncoder().Finish().empty()) << "no frame, no file";
}

}  // namespace
