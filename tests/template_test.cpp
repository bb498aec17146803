// template_test.cpp -- the template game (examples/template/) on the test host: its first frame, every
// frame while the arrow keys steer the ball (off the edges too) against a model of the scene, its
// sound on Space, its end on Escape with every platform object released, and a missing sound list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/probe/probe.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/boxes.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/run.h"
#include "tests/support/scene_model.h"

namespace {

constexpr uint8_t kBallIndex = 77;   // the fixture palette's only entry at the template's yellow
constexpr uint8_t kTextIndex = 201;  // and its only white
constexpr int kBallSize = 32;
constexpr int kStartX = 304, kStartY = 224, kStep = 2;
const char* const kLine = "Arrow keys move, Space sounds, Escape ends";

std::vector<Rgb> Palette() {
    std::vector<Rgb> palette(256);
    for (int i = 1; i < 256; i++) palette[i] = Rgb{(uint8_t)(i / 2), (uint8_t)i, (uint8_t)(255 - i)};
    palette[kBallIndex] = Rgb{255, 220, 0};
    palette[kTextIndex] = Rgb{255, 255, 255};
    return palette;
}

// The picture: every pixel its own pattern, colour 0 included, so an opaque draw must copy it all.
uint8_t PicturePixel(int x, int y) {
    return (uint8_t)((x * 7 + y * 3) % 256);
}

void WriteGameFiles(bool withSounds = true) {
    WriteFile("sea.bmp", MakeBmp(640, 480, Palette(), PicturePixel));
    if (!withSounds) return;
    WriteFile("tone.wav", MakeToneWav(22050, 2205));
    WriteFile("sounds.txt", std::string("tone.wav\n"));
}

// The frame with the ball's top-left corner at (x, y): the picture, the ball (a disc on colour 0,
// clipped to the screen), then the line of text over both.
std::vector<uint8_t> ExpectedFrame(int x, int y) {
    std::vector<uint8_t> frame((size_t)kSceneWidth * kSceneHeight);
    for (int py = 0; py < kSceneHeight; py++)
        for (int px = 0; px < kSceneWidth; px++) frame[(size_t)py * kSceneWidth + px] = PicturePixel(px, py);
    const int r = kBallSize / 2;
    for (int by = 0; by < kBallSize; by++)
        for (int bx = 0; bx < kBallSize; bx++) {
            int px = x + bx, py = y + by;
            bool inside = (bx - r) * (bx - r) + (by - r) * (by - r) < r * r;
            if (inside && px >= 0 && px < kSceneWidth && py >= 0 && py < kSceneHeight)
                frame[(size_t)py * kSceneWidth + px] = kBallIndex;
        }
    DrawExpectedText(frame, kSceneWidth, kSceneHeight, kLine, 152, 16, kTextIndex);
    return frame;
}

}  // namespace

TEST(TemplateTest, FirstFrameIsThePictureTheBallAndTheLineThroughTheFilesPalette) {
    TestDir dir;
    WriteGameFiles();
    TestKeyBeforePass(2, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_TRUE(TestBoxes().empty()) << "no box with good files: " << TestBoxes()[0].title;
    // Passes 0 and 1 draw a frame each; the Escape before pass 2 ends the run.
    ASSERT_EQ(TestFrames().size(), 2u);
    const TestFrame& first = TestFrames()[0];
    EXPECT_EQ(first.pass, 0u);
    EXPECT_EQ(CountDifferences(first.pixels, ExpectedFrame(kStartX, kStartY)), 0u);
    std::vector<Rgb> palette = Palette();
    // The display shows entries 0 and 255 black and white whatever the file says.
    palette[0] = Rgb{0, 0, 0};
    palette[255] = Rgb{255, 255, 255};
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(first.palette[i].peRed, palette[i].red) << i;
        ASSERT_EQ(first.palette[i].peGreen, palette[i].green) << i;
        ASSERT_EQ(first.palette[i].peBlue, palette[i].blue) << i;
    }
}

// Each arrow alone, two at once, opposite keys cancelling, and the ball steered off the left and
// top edges (clipped there) and back: every frame against the model.
TEST(TemplateTest, ArrowKeysMoveTheBallTwoPixelsAFrameAndTheEdgesClipIt) {
    TestDir dir;
    WriteGameFiles();
    struct Stretch {
        unsigned frames;
        bool left, right, up, down;
    };
    const Stretch script[] = {
        {3, false, false, false, false}, {10, false, true, false, false}, {10, false, false, false, true},
        {5, true, true, false, false},   {8, false, false, true, true},   {200, true, false, true, false},
        {20, false, true, false, true},  {4, false, false, false, false},
    };
    std::vector<std::array<bool, 4>> held;
    for (const Stretch& s : script)
        for (unsigned i = 0; i < s.frames; i++) held.push_back({s.left, s.right, s.up, s.down});
    const UINT keys[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    std::array<bool, 4> was = {};
    for (unsigned pass = 0; pass < held.size(); pass++) {
        for (int k = 0; k < 4; k++)
            if (held[pass][k] != was[k]) TestKeyBeforePass(pass, keys[k], held[pass][k]);
        was = held[pass];
    }
    TestKeyBeforePass((unsigned)held.size(), VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    ASSERT_EQ(TestFrames().size(), held.size());
    int x = kStartX, y = kStartY, minX = x, minY = y;
    for (unsigned f = 0; f < held.size(); f++) {
        x += kStep * (held[f][1] - held[f][0]);
        y += kStep * (held[f][3] - held[f][2]);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        ASSERT_EQ(CountDifferences(TestFrames()[f].pixels, ExpectedFrame(x, y)), 0u)
            << "frame " << f << " ball at " << x << "," << y;
    }
    EXPECT_LT(minX, -kBallSize) << "the script takes the ball wholly off the left edge";
    EXPECT_LT(minY, -kBallSize) << "and off the top";
}

TEST(TemplateTest, SpacePlaysTheFirstSoundEachTimeItIsPressed) {
    TestDir dir;
    WriteGameFiles();
    TestTapBeforePass(3, VK_SPACE);
    TestTapBeforePass(6, VK_SPACE);
    TestKeyBeforePass(8, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_EQ(TestCallCount("IDirectSoundBuffer::Play"), 2);
    EXPECT_EQ(TestFrames().size(), 8u) << "a sound does not stop the frames";
}

TEST(TemplateTest, EscapeEndsTheRunWithStatusZeroAndReleasesEverything) {
    TestDir dir;
    WriteGameFiles();
    TestKeyBeforePass(5, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_FALSE(TestRanOut()) << "the run ended on Escape, not on the host's pass limit";
    EXPECT_EQ(TestFrames().size(), 5u) << "no frame after the Escape";
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
    EXPECT_TRUE(TestCursorVisible());
}

// Without its sound list the game says so in a box and goes on silent, drawing as before.
TEST(TemplateTest, AMissingSoundListShowsItsBoxAndTheGameGoesOnSilent) {
    TestDir dir;
    WriteGameFiles(false);
    TestTapBeforePass(2, VK_SPACE);
    TestKeyBeforePass(4, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Couldn't open sound list!"});
    EXPECT_EQ(TestCallCount("IDirectSoundBuffer::Play"), 0);
    ASSERT_EQ(TestFrames().size(), 4u);
    EXPECT_EQ(CountDifferences(TestFrames()[3].pixels, ExpectedFrame(kStartX, kStartY)), 0u);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}
