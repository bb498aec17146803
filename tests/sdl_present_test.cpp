// sdl_present_test.cpp -- the SDL host's present, without a window: where the frame goes in the
// window for every shape of window and way of scaling, and the window's own size.
#include <gtest/gtest.h>

#include "platform/hosts/sdl/fit.h"
#include "platform/hosts/sdl/window_size.h"

namespace {

struct FitCase {
    const char* name;
    int windowWidth, windowHeight, frameWidth, frameHeight;
    FitRect want;
};

template <size_t N>
void ExpectFits(const FitCase (&cases)[N], FitMode mode) {
    for (const FitCase& c : cases) {
        FitRect got = FitFrame(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight, mode);
        EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y << " " << got.width << "x"
                               << got.height;
    }
}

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
    ExpectFits(cases, FitMode::Auto);
}

// SEAGAME_SCALE=integer: whole multiples only, whatever room is left over.
TEST(SdlFit, IntegerScalingKeepsWholeMultiplesOnly) {
    const FitCase cases[] = {
        {"exactly the frame", 640, 480, 640, 480, {0, 0, 640, 480}},
        {"below twice: the frame's own size", 1000, 600, 640, 480, {180, 60, 640, 480}},
        {"1080p: twice", 1920, 1080, 640, 480, {320, 60, 1280, 960}},
        {"just under three times", 1919, 1440, 640, 480, {319, 240, 1280, 960}},
        {"three times", 1920, 1440, 640, 480, {0, 0, 1920, 1440}},
        {"smaller than the frame: the largest that fits", 320, 320, 640, 480, {0, 40, 320, 240}},
        {"no window", 0, 0, 640, 480, {}},
    };
    ExpectFits(cases, FitMode::Integer);
    EXPECT_EQ(FitModeNamed("integer"), FitMode::Integer);
    for (const char* other : {"", "Integer", "fill", "integer ", static_cast<const char*>(nullptr)})
        EXPECT_EQ(FitModeNamed(other), FitMode::Auto) << (other ? other : "(unset)");
}

// SEAGAME_WINDOWED's scale, and the window that fits the desktop's work area with its frame.
TEST(SdlWindowSize, WindowedScaleAndTheLargestWholeMultipleThatFits) {
    const struct {
        const char* value;
        int scale;
    } named[] = {{"1", 1},  {"2", 2},  {"16", 16}, {"17", 0},          {"0", 0},    {"", 0},
                 {"02", 0}, {"2x", 0}, {"-1", 0},  {"99999999999", 0}, {nullptr, 0}};
    for (const auto& n : named) EXPECT_EQ(WindowedScale(n.value), n.scale) << (n.value ? n.value : "(unset)");

    const struct {
        const char* name;
        int areaWidth, areaHeight, borderWidth, borderHeight;
        int scale;
    } areas[] = {
        {"1080p with a panel", 1920, 1040, 2, 30, 2},
        {"1024x768 work area", 1024, 740, 2, 30, 1},
        {"exactly twice, no room for the title bar", 1280, 960, 2, 30, 1},
        {"twice with the title bar", 1282, 990, 2, 30, 2},
        {"4K", 3840, 2100, 2, 30, 4},
        {"smaller than the frame: still 1", 600, 400, 2, 30, 1},
        {"no area known", 0, 0, 0, 0, 1},
    };
    for (const auto& a : areas)
        EXPECT_EQ(LargestWholeScale(a.areaWidth, a.areaHeight, 640, 480, a.borderWidth, a.borderHeight),
                  a.scale)
            << a.name;
}

}  // namespace
