// sdl_present_test.cpp -- the SDL host's present, without a window: where the frame goes in the
// window for every shape of window.
#include <gtest/gtest.h>

#include "platform/hosts/sdl/fit.h"

namespace {

struct FitCase {
    const char* name;
    int windowWidth, windowHeight, frameWidth, frameHeight;
    FitRect want;
};

TEST(SdlFit, TheFrameIsCentredInTheLargestRectangleOfItsShape) {
    const FitCase cases[] = {
        {"exactly the frame", 640, 480, 640, 480, {0, 0, 640, 480}},
        {"same shape, larger", 1024, 768, 640, 480, {0, 0, 1024, 768}},
        {"wide: bars at the sides", 1600, 900, 640, 480, {200, 0, 1200, 900}},
        {"1080p: twice, not 2.25 times", 1920, 1080, 640, 480, {320, 60, 1280, 960}},
        {"tall: bars above and below", 640, 1000, 640, 480, {0, 260, 640, 480}},
        {"twice fits: whole multiples", 1280, 1024, 640, 480, {0, 32, 1280, 960}},
        {"twice in one way only", 1300, 900, 640, 480, {50, 0, 1200, 900}},
        {"three times, with room over", 2000, 1500, 640, 480, {40, 30, 1920, 1440}},
        {"4K", 3840, 2160, 640, 480, {640, 120, 2560, 1920}},
        {"smaller than the frame", 320, 320, 640, 480, {0, 40, 320, 240}},
        {"rounded down, never past the window", 1001, 751, 640, 480, {0, 0, 1001, 750}},
        {"odd bars: the extra pixel below", 640, 481, 640, 480, {0, 0, 640, 480}},
        {"one pixel high", 640, 1, 640, 480, {319, 0, 1, 1}},
        {"too small to show anything", 1, 1, 640, 480, {0, 0, 1, 0}},
        {"no window", 0, 0, 640, 480, {}},
        {"no frame", 640, 480, 0, 480, {}},
        {"huge window", 1 << 20, 1 << 20, 640, 480, {128, 131168, 1048320, 786240}},
    };
    for (const FitCase& c : cases) {
        FitRect got = FitFrame(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight, FitMode::Auto);
        EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y << " " << got.width << "x"
                               << got.height;
    }
}

}  // namespace
