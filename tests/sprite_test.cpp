// sprite_test.cpp -- clipped drawing of sprite frames and whole images: edges, clip rectangles,
// frame selection, the drawing modes, and a sweep of positions checked against a per-pixel model.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/device.h"
#include "display/image.h"
#include "draw/sprite.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/display_setup.h"

namespace {

// Draws frames of known pixels through DrawSprite and DrawImage, then compares the target surface
// with a result computed independently. The fixture opens the test display, writes a sheet whose
// pixels come from a formula, and paints the target one flat colour; Model reuses that formula to
// predict the outcome. Many tests also compare the count of BltFast calls before and after a draw,
// which shows whether a draw that leaves no trace reached the platform. MakeSheet and MakeTarget
// must both run before Model, since it reads their sizes.
constexpr uint8_t kPaper = 9;  // what targets hold before a draw; no frame pixel is 9

// Frame f's pixel at column c, row r: never 9; 0 (the key) on a diagonal pattern when keyed.
uint8_t FramePixel(int f, int c, int r, bool withKey) {
    if (withKey && (c + r) % 3 == 0) return 0;
    // The remainder keeps values within 10 to 249, clear of both key 0 and the paper colour. Frame
    // 0, column 1, row 0 gives 10 + 7 = 17.
    uint8_t v = (uint8_t)(10 + (c * 7 + r * 13 + f * 61) % 240);
    return v == kPaper ? 250 : v;
}

// Holds one sheet and one target per test. Expected pixels are recomputed from the formula rather
// than read back from the sheet, so a draw that picks the wrong source area shows up as a
// difference.
class SpriteTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, though TearDown still runs.
    void SetUp() override { ASSERT_EQ(OpenTestDisplay(), 1); }
    // Images go before the display that their surfaces belong to. A test that gives the sheet's
    // image away must null sheet_.image first, or it would be destroyed twice.
    void TearDown() override {
        DestroyImage(target_);
        if (sheet_.image) DestroyImage(sheet_.image);
        CloseTestDisplay();
    }

    // A sheet of frames stacked vertically, written straight into its surface.
    void MakeSheet(int frameWidth, int frameHeight, int frames, bool withKey, int imageWidth = 0) {
        // An imageWidth of 0 means the image is exactly as wide as a frame. The old image is not
        // released here, so a test making a second sheet destroys the first one itself.
        sheet_ = SpriteSheet{frameWidth, frameHeight,
                             CreateImage(imageWidth ? imageWidth : frameWidth, frameHeight * frames), frames};
        ASSERT_NE(sheet_.image, nullptr);
        std::vector<uint8_t> pixels((size_t)sheet_.image->width * sheet_.image->height);
        // Division picks the frame and the remainder its row: with frames 4 high, image row 9 is
        // row 1 of frame 2. Columns to the right of the frame hold the filler 77.
        for (int y = 0; y < sheet_.image->height; ++y)
            for (int x = 0; x < sheet_.image->width; ++x)
                pixels[(size_t)y * sheet_.image->width + x] =
                    x < frameWidth ? FramePixel(y / frameHeight, x, y % frameHeight, withKey) : 77;
        ASSERT_TRUE(WriteSurface(sheet_.image, pixels));
        // Model needs this to regenerate the same pixels that were written.
        withKey_ = withKey;
    }
    void MakeTarget(int width, int height) {
        // Releases the previous target, so a test may call this again for another size.
        DestroyImage(target_);
        target_ = CreateImage(width, height);
        ASSERT_NE(target_, nullptr);
        FillImageRect(target_, kPaper, nullptr);
    }

    // The target after drawing frame f at (x, y), worked out pixel by pixel; covered counts the
    // target pixels that the frame reaches inside the clip, key or not.
    std::vector<uint8_t> Model(int f, int x, int y, const ClipRect* clip, bool keyed,
                               int* covered = nullptr) const {
        if (covered) *covered = 0;
        int w = target_->width, h = target_->height;
        std::vector<uint8_t> out((size_t)w * h, kPaper);
        for (int ty = 0; ty < h; ++ty)
            for (int tx = 0; tx < w; ++tx) {
                // Both ends of the clip are inclusive: left 10 and right 10 leave one column,
                // while left 20 and right 19 leave none.
                if (clip && (tx < clip->left || tx > clip->right || ty < clip->top || ty > clip->bottom))
                    continue;
                int c = tx - x, r = ty - y;
                if (c < 0 || c >= sheet_.frameWidth || r < 0 || r >= sheet_.frameHeight) continue;
                // Counted before the key check, because a blit is still due when the visible
                // pixels are all key-coloured.
                if (covered) ++*covered;
                uint8_t v = FramePixel(f % sheet_.frameCount, c, r, withKey_);
                if (keyed && v == 0) continue;
                out[(size_t)ty * w + tx] = v;
            }
        return out;
    }

    // Where the target differs from the model: the first few places.
    std::string Differences(const std::vector<uint8_t>& expected) const {
        return SurfaceDifferences(target_, expected);
    }

    // A running total, so tests compare it before and after a draw. Refused calls count too, as
    // mode 3 shows.
    int Blits() const { return TestCallCount("IDirectDrawSurface::BltFast"); }

    SpriteSheet sheet_ = {};
    Image* target_ = nullptr;
    bool withKey_ = false;
};

TEST_F(SpriteTest, FramesAreClippedToTheTargetAndTheClipRectangle) {
    MakeSheet(32, 16, 1, false);
    MakeTarget(640, 480);
    // Because clip edges are inclusive, screen reaches one past the last column, 639, and the last
    // row, 479, so the target's own edges must still cut the frame.
    const ClipRect screen = {0, 640, 0, 480}, right100 = {0, 100, 0, 479}, inner = {200, 300, 100, 200};
    struct Case {
        const char* name;
        int x, y;
        const ClipRect* clip;
        int blits;  // 0 when nothing may reach the platform
    };
    // The frame is 32 by 16, which puts several cases one pixel either side of a limit. At x = 169
    // its last column is 200, the clip's left edge; at y = 84 its last row is 99, just above the
    // clip's top of 100.
    const Case cases[] = {
        {"wholly inside, last column and row included", 10, 20, nullptr, 1},
        {"x = -5 shows columns 5 to 31 at 0 to 26", -5, 30, nullptr, 1},
        {"across the right and bottom edges", 620, 470, nullptr, 1},
        {"the screen clip: only the target's edges clip", 615, 470, &screen, 1},
        {"clip right 100: column 100 is the last drawn", 90, 5, &right100, 1},
        {"one column of overlap with the clip", 300, 150, &inner, 1},
        {"one column of overlap with the clip's left", 169, 150, &inner, 1},
        {"wholly left of the target", -32, 0, nullptr, 0},
        {"wholly below the target", 0, 480, nullptr, 0},
        {"wholly outside the clip", 301, 150, &inner, 0},
        {"above the clip", 250, 84, &inner, 0},
    };
    for (const Case& c : cases) {
        FillImageRect(target_, kPaper, nullptr);
        // Read after the repaint, so that only the draw itself can change the count.
        int blits = Blits();
        DrawSprite(target_, &sheet_, 0, c.x, c.y, c.clip, kDrawOpaque, 0);
        EXPECT_EQ(Differences(Model(0, c.x, c.y, c.clip, false)), "") << c.name;
        EXPECT_EQ(Blits(), blits + c.blits) << c.name;
    }
}

TEST_F(SpriteTest, FrameNumbersWrapAroundTheFrameCount) {
    MakeSheet(8, 4, 3, false);
    MakeTarget(16, 8);
    // Frame 5 of a three-frame sheet is 5 % 3 = 2.
    DrawSprite(target_, &sheet_, 5, 2, 1, nullptr, kDrawOpaque, 0);
    EXPECT_EQ(Differences(Model(2, 2, 1, nullptr, false)), "");
    DestroyImage(sheet_.image);

    // With 256 frames every byte value is a valid frame number, so 200 and 255 must select their
    // own frames without wrapping or turning negative.
    MakeSheet(4, 2, 256, false);
    MakeTarget(8, 4);
    for (int frame : {200, 255, 0}) {
        FillImageRect(target_, kPaper, nullptr);
        DrawSprite(target_, &sheet_, (uint8_t)frame, 1, 1, nullptr, kDrawOpaque, 0);
        EXPECT_EQ(Differences(Model(frame, 1, 1, nullptr, false)), "") << "frame " << frame;
    }
}

TEST_F(SpriteTest, ModesDecideWhatIsCopied) {
    MakeSheet(16, 8, 1, true);
    MakeTarget(32, 16);
    struct Case {
        unsigned mode;
        bool draws;
        bool keyed;
    };
    // Modes 4, 255 and 0xFFFFFFFF guard against looking only at the low bits: 4 would then pass
    // for 0, and the other two for 3.
    for (Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, true, true}, Case{3, false, false},
                   Case{4, false, false}, Case{255, false, false}, Case{0xFFFFFFFFu, false, false}}) {
        FillImageRect(target_, kPaper, nullptr);
        int blits = Blits();
        DrawSprite(target_, &sheet_, 0, 3, 2, nullptr, c.mode, 0);
        std::vector<uint8_t> expected =
            c.draws ? Model(0, 3, 2, nullptr, c.keyed) : std::vector<uint8_t>((size_t)32 * 16, kPaper);
        EXPECT_EQ(Differences(expected), "") << "mode " << c.mode;
        // Mode 3 asks for the target's destination key, which the platform refuses; higher modes make no
        // call.
        EXPECT_EQ(Blits(), blits + (c.mode <= 3 ? 1 : 0)) << "mode " << c.mode;
    }
}

TEST_F(SpriteTest, AnotherColourKeySkipsThatColourAndStaysOnTheSheet) {
    MakeSheet(16, 8, 1, true);
    MakeTarget(16, 8);
    // This is 17, which in this frame occurs only at column 1, row 0.
    uint8_t key = FramePixel(0, 1, 0, true);
    DrawSprite(target_, &sheet_, 0, 0, 0, nullptr, kDrawKeyed, key);
    // The unkeyed model keeps the 0 pixels, since with 17 as the key, 0 is an ordinary colour to
    // be copied.
    std::vector<uint8_t> expected = Model(0, 0, 0, nullptr, false), actual = ReadSurface(target_);
    for (uint8_t& v : expected)
        if (v == key) v = kPaper;
    EXPECT_EQ(actual, expected);
    // The key set for the copy is the sheet's source key from now on.
    FillImageRect(target_, kPaper, nullptr);
    // Blits directly, without setting a key, so the result depends on the one left on the sheet's
    // surface. The null rectangle copies the whole image, which here is one frame the size of the
    // target.
    target_->surface->BltFast(0, 0, sheet_.image->surface, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    EXPECT_EQ(ReadSurface(target_), expected);
}

TEST_F(SpriteTest, EveryPositionAroundTheEdgesDrawsWhatTheModelSays) {
    // Frames narrower than their image: the columns right of the frame must never show.
    MakeSheet(12, 7, 2, true, 20);
    MakeTarget(40, 24);
    const ClipRect clips[] = {
        {0, 39, 0, 23}, {5, 30, 3, 17}, {-10, 100, -10, 100}, {10, 10, 5, 5}, {20, 19, 0, 23}};
    std::vector<int> xs, ys;
    // The ranges run from wholly outside to wholly inside at each edge. Across, x = -12 shows
    // nothing and -11 one column; 28 is the last full fit, 39 shows one column and 40 none. Down,
    // 17 is the last full fit and 24 shows nothing.
    for (int v = -14; v <= 2; ++v) xs.push_back(v), ys.push_back(v);
    for (int v = 26; v <= 42; ++v) xs.push_back(v);
    for (int v = 15; v <= 26; ++v) ys.push_back(v);
    for (const ClipRect* clip :
         {(const ClipRect*)nullptr, &clips[0], &clips[1], &clips[2], &clips[3], &clips[4]})
        for (int x : xs)
            for (int y : ys) {
                FillImageRect(target_, kPaper, nullptr);
                int blits = Blits();
                // Frame 1 starts at image row 7, so clipping at the top must add to that offset: y
                // = -3 begins at source row 10.
                DrawSprite(target_, &sheet_, 1, x, y, clip, kDrawTransparent, 0);
                int covered = 0;
                std::vector<uint8_t> expected = Model(1, x, y, clip, true, &covered);
                ASSERT_EQ(Differences(expected), "") << "at (" << x << ", " << y << ")";
                // A blit exactly when something is left after clipping, and then it was accepted.
                ASSERT_EQ(Blits() - blits, covered > 0 ? 1 : 0) << "at (" << x << ", " << y << ")";
            }
}

TEST_F(SpriteTest, DrawImageCopiesTheWholeImage) {
    Image* ship = CreateImage(128, 290);
    ASSERT_NE(ship, nullptr);
    std::vector<uint8_t> pixels((size_t)128 * 290);
    // Values run from 1 to 200, so key 0 removes nothing. As 200 is not a multiple of the width
    // 128, neighbouring rows differ and a shifted row would be noticed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (uint8_t)(1 + i % 200);
    ASSERT_TRUE(WriteSurface(ship, pixels));
    MakeTarget(640, 480);
    const ClipRect screen = {0, 640, 0, 480};
    DrawImage(target_, ship, 10, 10, &screen, kDrawTransparent, 0);
    std::vector<uint8_t> actual = ReadSurface(target_);
    int changed = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inside = x >= 10 && x < 138 && y >= 10 && y < 300;
            uint8_t expected = inside ? pixels[(size_t)(y - 10) * 128 + (x - 10)] : kPaper;
            ASSERT_EQ(actual[(size_t)y * 640 + x], expected) << x << ", " << y;
            changed += inside;
        }
    EXPECT_EQ(changed, 128 * 290);
    DestroyImage(ship);
}

TEST_F(SpriteTest, MissingPiecesDrawNothingAndFreeingTakesTheImage) {
    MakeSheet(8, 8, 1, false);
    MakeTarget(16, 16);
    int blits = Blits();
    DrawSprite(nullptr, &sheet_, 0, 0, 0, nullptr, kDrawOpaque, 0);
    DrawSprite(target_, nullptr, 0, 0, 0, nullptr, kDrawOpaque, 0);
    DrawImage(target_, nullptr, 0, 0, nullptr, kDrawOpaque, 0);
    DrawImage(nullptr, target_, 0, 0, nullptr, kDrawOpaque, 0);
    EXPECT_EQ(Blits(), blits);
    EXPECT_EQ(ReadSurface(target_), std::vector<uint8_t>(16 * 16, kPaper));

    int surfaces = PlatformLiveObjects().surfaces;
    SpriteSheet* owned = new SpriteSheet{8, 8, sheet_.image, 1};
    // The image now belongs to the heap-allocated sheet; clearing this pointer keeps TearDown from
    // destroying it again.
    sheet_.image = nullptr;
    FreeSpriteSheet(owned);
    // One surface fewer shows that freeing the sheet released its image as well.
    EXPECT_EQ(PlatformLiveObjects().surfaces, surfaces - 1);
    FreeSpriteSheet(nullptr);
}

}  // namespace
