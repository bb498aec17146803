// wrap_test.cpp -- wrap-around scrolling: the sea and text band cases, offsets of any size and
// sign, column and row bands with their runs, both axes, narrow pictures and keyed copies; each
// checked against where every picture pixel should land.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/image.h"
#include "draw/sprite.h"
#include "draw/wrap.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/display_setup.h"

namespace {

constexpr uint8_t kPaper = 9;  // what the target holds before a draw; no picture pixel is 9
const ClipRect kScreen = {0, 640, 0, 480};

// Scrambled so that a picture shifted by any amount differs from itself almost everywhere.
uint8_t PicturePixel(int c, int r, bool withKey) {
    uint32_t h = (uint32_t)c * 2654435761u ^ (uint32_t)r * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    if (withKey && h % 4 == 0) return 0;
    uint8_t v = (uint8_t)(1 + (h >> 8) % 255);
    return v == kPaper ? 10 : v;
}

int Mod(int v, int period) {
    int m = v % period;
    return m < 0 ? m + period : m;
}

class WrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(OpenTestDisplay(), 1);
        target_ = CreateImage(640, 480);
        ASSERT_NE(target_, nullptr);
    }
    void TearDown() override {
        DestroyImage(picture_);
        DestroyImage(target_);
        CloseTestDisplay();
    }
    void MakePicture(int width, int height, bool withKey = false) {
        DestroyImage(picture_);
        picture_ = CreateImage(width, height);
        ASSERT_NE(picture_, nullptr);
        std::vector<uint8_t> pixels((size_t)width * height);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) pixels[(size_t)r * width + c] = PicturePixel(c, r, withKey);
        ASSERT_TRUE(WriteSurface(picture_, pixels));
        withKey_ = withKey;
    }
    // The expected target: at(tx, ty) gives the picture pixel (c, r) that lands there, or false
    // when none does. Keyed pictures leave the paper where their pixel is 0.
    std::vector<uint8_t> Expected(const std::function<bool(int, int, int*, int*)>& at, bool keyed) const {
        std::vector<uint8_t> out((size_t)640 * 480, kPaper);
        for (int ty = 0; ty < 480; ++ty)
            for (int tx = 0; tx < 640; ++tx) {
                int c, r;
                if (!at(tx, ty, &c, &r)) continue;
                uint8_t v = PicturePixel(c, r, withKey_);
                if (!(keyed && v == 0)) out[(size_t)ty * 640 + tx] = v;
            }
        return out;
    }
    std::string Differences(const std::vector<uint8_t>& expected) const {
        return SurfaceDifferences(target_, expected);
    }
    void Reset() { FillImageRect(target_, kPaper, nullptr); }
    int Blits() const { return TestCallCount("IDirectDrawSurface::BltFast"); }

    Image* target_ = nullptr;
    Image* picture_ = nullptr;
    bool withKey_ = false;
};

TEST_F(WrapTest, TheSeaScrollsDownAndComesBackAtTheTop) {
    MakePicture(640, 480);
    struct Case {
        int offset;
        int blits;  // the copy one period up is clipped away at offset 0
    };
    for (Case c : {Case{0, 1}, Case{100, 2}, Case{-100, 2}, Case{-480, 1}, Case{480, 1}, Case{1000, 2},
                   Case{-1, 2}, Case{-2147483647 - 1, 2}, Case{2147483647, 2}}) {
        Reset();
        int blits = Blits();
        DrawWrapped(target_, picture_, 0, nullptr, 1, &c.offset, &kScreen, kDrawOpaque, 0);
        int shift = Mod(c.offset, 480);
        auto at = [&](int tx, int ty, int* pc, int* pr) {
            *pc = tx, *pr = Mod(ty - shift, 480);
            return true;
        };
        EXPECT_EQ(Differences(Expected(at, false)), "") << "offset " << c.offset;
        EXPECT_EQ(Blits() - blits, c.blits) << "offset " << c.offset;
    }
}

TEST_F(WrapTest, TheTextBandScrollsLeftOverTheSea) {
    MakePicture(640, 24, true);
    for (int offset : {-1, 0, -639, -640, -641, 5000}) {
        Reset();
        DrawWrapped(target_, picture_, 1, &offset, 0, nullptr, &kScreen, kDrawTransparent, 0);
        auto at = [&](int tx, int ty, int* pc, int* pr) {
            *pc = Mod(tx - offset, 640), *pr = ty;
            return ty < 24;
        };
        EXPECT_EQ(Differences(Expected(at, true)), "") << "offset " << offset;
    }
    // Offset -1: picture column 0 lands on target column 639, column 1 on column 0.
    int offset = -1;
    Reset();
    DrawWrapped(target_, picture_, 1, &offset, 0, nullptr, &kScreen, kDrawOpaque, 0);
    std::vector<uint8_t> surface = ReadSurface(target_);
    EXPECT_EQ(surface[639], PicturePixel(0, 0, true));
    EXPECT_EQ(surface[0], PicturePixel(1, 0, true));
    EXPECT_EQ(surface[24 * 640], kPaper);
}

// Column bands: band b covers target columns b * w to (b + 1) * w, a later band winning on the
// shared column; columns past the last band's bound are not drawn.
TEST_F(WrapTest, ColumnBandsScrollEachOnItsOwn) {
    MakePicture(640, 480);
    struct Case {
        std::vector<int> offsets;
        int blits;
    };
    const Case cases[] = {
        {{0, 50, -100}, 5},                  // 213 wide; the last takes columns 426 to 639
        {{7, 14, 21, 28, 35, 42, -49}, 14},  // 91 wide; the last takes 546 to 639
        {{5, 5, 9}, 4},                      // the first two bands are one run
        {{480, 0, -480, 960}, 4},            // equal after wrapping, yet separate runs
        {{3, 3, 3, 3, 3}, 2},                // one run
    };
    for (const Case& c : cases) {
        Reset();
        int blits = Blits();
        int count = (int)c.offsets.size(), w = 640 / count;
        DrawWrapped(target_, picture_, 0, nullptr, count, c.offsets.data(), &kScreen, kDrawOpaque, 0);
        auto at = [&](int tx, int ty, int* pc, int* pr) {
            int b = tx / w < count ? tx / w : count - 1;
            *pc = tx, *pr = Mod(ty - c.offsets[b], 480);
            return true;
        };
        EXPECT_EQ(Differences(Expected(at, false)), "") << count << " bands";
        EXPECT_EQ(Blits() - blits, c.blits) << count << " bands";
    }
}

// Neighbouring bands meet without sharing a line: in a keyed mode an earlier band must not show
// through where the later band's pixel is the key, and a count that does not divide the period
// leaves no line undrawn. Both split axes, each with a small picture.
TEST_F(WrapTest, KeyedBandsTileThePictureExactlyOnce) {
    struct Case {
        bool columns;
        int width, height;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        {true, 8, 4, {0, 1}},       // two 4-column bands: column 4 belongs to the second only
        {true, 16, 4, {0, 1, 2}},   // 5 columns each; the last takes 10 to 15
        {false, 8, 8, {0, 3}},      // two 4-row bands
        {false, 8, 11, {1, 2, 5}},  // 3 rows each; the last takes 6 to 10
    };
    for (const Case& c : cases) {
        MakePicture(c.width, c.height, true);
        Reset();
        int count = (int)c.offsets.size();
        const ClipRect clip = {0, c.width - 1, 0, c.height - 1};
        if (c.columns)
            DrawWrapped(target_, picture_, 0, nullptr, count, c.offsets.data(), &clip, kDrawTransparent, 0);
        else
            DrawWrapped(target_, picture_, count, c.offsets.data(), 0, nullptr, &clip, kDrawTransparent, 0);
        int size = (c.columns ? c.width : c.height) / count;
        auto at = [&](int tx, int ty, int* pc, int* pr) {
            if (tx >= c.width || ty >= c.height) return false;
            int along = c.columns ? tx : ty;
            int b = along / size < count ? along / size : count - 1;
            if (c.columns)
                *pc = tx, *pr = Mod(ty - c.offsets[b], c.height);
            else
                *pc = Mod(tx - c.offsets[b], c.width), *pr = ty;
            return true;
        };
        EXPECT_EQ(Differences(Expected(at, true)), "") << (c.columns ? "columns" : "rows") << ", " << count
                                                       << " bands of " << c.width << " by " << c.height;
    }
}

TEST_F(WrapTest, RowBandsScrollEachOnItsOwn) {
    MakePicture(640, 480);
    std::vector<int> offsets = {-3, 200, 200, 700};  // 120 rows each
    DrawWrapped(target_, picture_, 4, offsets.data(), 0, nullptr, &kScreen, kDrawOpaque, 0);
    auto at = [&](int tx, int ty, int* pc, int* pr) {
        int b = ty / 120 < 4 ? ty / 120 : 3;
        *pc = Mod(tx - offsets[b], 640), *pr = ty;
        return true;
    };
    EXPECT_EQ(Differences(Expected(at, false)), "");
}

TEST_F(WrapTest, BothAxesWrapWholeOrInBandsAlongOne) {
    MakePicture(640, 480);
    int ox = -540, oy = 50;  // ox wraps to 100
    DrawWrapped(target_, picture_, 1, &ox, 1, &oy, &kScreen, kDrawOpaque, 0);
    auto whole = [&](int tx, int ty, int* pc, int* pr) {
        *pc = Mod(tx - ox, 640), *pr = Mod(ty - oy, 480);
        return true;
    };
    EXPECT_EQ(Differences(Expected(whole, false)), "") << "one band each way";

    // Column bands of 320 that scroll vertically, the whole picture shifted right by 100.
    Reset();
    int columns[] = {10, 300};
    DrawWrapped(target_, picture_, 1, &ox, 2, columns, &kScreen, kDrawOpaque, 0);
    auto columnBands = [&](int tx, int ty, int* pc, int* pr) {
        *pc = Mod(tx - ox, 640);
        *pr = Mod(ty - columns[*pc / 320], 480);
        return true;
    };
    EXPECT_EQ(Differences(Expected(columnBands, false)), "") << "column bands";

    // Row bands of 160 that scroll horizontally, the whole picture shifted down by 50.
    Reset();
    int rows[] = {-7, 33, 1000};
    DrawWrapped(target_, picture_, 3, rows, 1, &oy, &kScreen, kDrawOpaque, 0);
    auto rowBands = [&](int tx, int ty, int* pc, int* pr) {
        *pr = Mod(ty - oy, 480);
        *pc = Mod(tx - rows[*pr / 160], 640);
        return true;
    };
    EXPECT_EQ(Differences(Expected(rowBands, false)), "") << "row bands";
}

TEST_F(WrapTest, APictureNarrowerThanTheClipCoversTwoPeriodsOnly) {
    MakePicture(100, 24);
    Reset();
    int offset = 30;
    DrawWrapped(target_, picture_, 1, &offset, 0, nullptr, &kScreen, kDrawOpaque, 0);
    auto at = [&](int tx, int ty, int* pc, int* pr) {
        *pc = Mod(tx - offset, 100), *pr = ty;
        return ty < 24 && tx <= offset + 100 - 1;
    };
    EXPECT_EQ(Differences(Expected(at, false)), "");

    // Both axes: columns ox - W to ox + W - 1 and rows oy - H to oy + H - 1, after wrapping the
    // offsets to 50 and 6.
    Reset();
    int ox = 250, oy = 30;
    DrawWrapped(target_, picture_, 1, &ox, 1, &oy, nullptr, kDrawOpaque, 0);
    auto both = [&](int tx, int ty, int* pc, int* pr) {
        *pc = Mod(tx - ox, 100), *pr = Mod(ty - oy, 24);
        return tx < 50 + 100 && ty < 6 + 24;
    };
    EXPECT_EQ(Differences(Expected(both, false)), "") << "no clip: only the target's edges";
}

TEST_F(WrapTest, TheClipLimitsEveryPiece) {
    MakePicture(640, 480);
    Reset();
    const ClipRect clip = {100, 299, 50, 149};
    int offsets[] = {40, -40};
    DrawWrapped(target_, picture_, 0, nullptr, 2, offsets, &clip, kDrawOpaque, 0);
    auto at = [&](int tx, int ty, int* pc, int* pr) {
        *pc = tx, *pr = Mod(ty - offsets[tx / 320], 480);
        return tx >= 100 && tx <= 299 && ty >= 50 && ty <= 149;
    };
    EXPECT_EQ(Differences(Expected(at, false)), "");
}

TEST_F(WrapTest, UnsupportedSplitsAndMissingPiecesDrawNothing) {
    MakePicture(640, 480);
    int offsets[] = {10, 20};
    struct Case {
        int rows, columns;
        const ClipRect* clip;
    };
    const Case cases[] = {{2, 2, &kScreen},  {0, 0, &kScreen},  {-1, 0, &kScreen},
                          {0, -3, &kScreen}, {1, -2, &kScreen}, {-1, 1, &kScreen},
                          {0, 1, nullptr},   {1, 0, nullptr},   {1, 2, nullptr}};
    int blits = Blits();
    for (const Case& c : cases)
        DrawWrapped(target_, picture_, c.rows, offsets, c.columns, offsets, c.clip, kDrawOpaque, 0);
    DrawWrapped(target_, nullptr, 1, offsets, 1, offsets, &kScreen, kDrawOpaque, 0);
    DrawWrapped(nullptr, picture_, 1, offsets, 1, offsets, &kScreen, kDrawOpaque, 0);
    DrawWrapped(target_, picture_, 1, nullptr, 0, nullptr, &kScreen, kDrawOpaque, 0);
    EXPECT_EQ(Blits(), blits);
    EXPECT_EQ(ReadSurface(target_), std::vector<uint8_t>((size_t)640 * 480, 0));
}

}  // namespace
