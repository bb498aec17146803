// shapes_test.cpp -- lines, rectangle outlines and filled circles against per-pixel models, at
// the target's edges, across clip rectangles and from coordinates far outside the target; and the
// overlap of rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/device.h"
#include "display/image.h"
#include "draw/shapes.h"
#include "tests/support/display_setup.h"

namespace {

// Paper and ink differ, and paper is not zero, so a pixel that a draw wrongly clears to 0 shows up
// as a difference as well as one inked by mistake.
constexpr uint8_t kPaper = 9;
constexpr uint8_t kInk = 200;
constexpr int kWidth = 24;  // a multiple of 4, so the image is exactly this wide
constexpr int kHeight = 18;

// Each test gets a freshly opened display and one image filled with paper. The tests draw on that
// image, then compare it with the pixel array Model builds.
class ShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ASSERT rather than EXPECT: on failure googletest skips the test body, so no test draws
        // without a display or an image.
        ASSERT_EQ(OpenTestDisplay(), 1);
        target_ = CreateImage(kWidth, kHeight);
        ASSERT_NE(target_, nullptr);
        FillImageRect(target_, kPaper, nullptr);
    }
    void TearDown() override {
        // The image goes before the display it was created under. googletest runs TearDown even
        // when SetUp failed, and in that case target_ still holds its initial null.
        DestroyImage(target_);
        CloseTestDisplay();
    }
    // Needed between cases that share one test body, since ink left from the previous case would
    // count as a difference in the next.
    void Repaint() { FillImageRect(target_, kPaper, nullptr); }

    // The paper with ink wherever inside(x, y) holds, within the target and the clip.
    static std::vector<uint8_t> Model(const std::function<bool(int64_t, int64_t)>& inside,
                                      const ClipRect* clip) {
        std::vector<uint8_t> out((size_t)kWidth * kHeight, kPaper);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // All four clip edges are inclusive, so a pixel on clip->right or clip->bottom is
                // still drawn. A clip whose left exceeds its right therefore rejects every pixel.
                if (clip && (x < clip->left || x > clip->right || y < clip->top || y > clip->bottom))
                    continue;
                if (inside(x, y)) out[(size_t)y * kWidth + x] = kInk;
            }
        return out;
    }

    Image* target_ = nullptr;
};

// The line's model, worked out independently of the drawing: along the longer axis every pixel
// from one end to the other, across it the true line's position rounded to the nearest pixel
// (exact halves away from the start).
bool OnLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t x, int64_t y) {
    // In 64 bits, because ends at INT_MIN and INT_MAX are 4294967295 apart, which an int cannot
    // hold.
    int64_t dx = x1 - x0, dy = y1 - y0;
    bool wide = std::llabs(dx) >= std::llabs(dy);
    // From here on a is the axis walked and b the one worked out, so a single formula serves
    // shallow and steep lines. Equal lengths count as wide.
    int64_t a0 = wide ? x0 : y0, a1 = wide ? x1 : y1, b0 = wide ? y0 : x0, b1 = wide ? y1 : x1;
    int64_t a = wide ? x : y, b = wide ? y : x;
    // The ends may come in either order, so the range is taken by min and max; both ends belong to
    // the line.
    if (a < std::min(a0, a1) || a > std::max(a0, a1)) return false;
    // The longer axis has no length only when both ends are the same point. Returning here keeps
    // the division below from dividing by zero.
    if (a0 == a1) return b == b0;
    long double t = (long double)(a - a0) / (long double)(a1 - a0);  // 0 at the start, 1 at the end
    long double exact = b0 + t * (long double)(b1 - b0);
    long double along = exact - b0;
    // Rounding the distance from the start, with its sign set aside, makes ties depend on
    // direction. From (0,0) to (4,2), x = 1 gives 0.5 and rounds to row 1, and x = 3 gives 1.5 and
    // rounds to row 2. Drawn from (4,2) to (0,0), x = 3 lies -0.5 from the start, rounds to -1 and
    // lands on row 1 instead.
    int64_t rounded = b0 + (int64_t)(along >= 0 ? std::floor(along + 0.5L) : -std::floor(-along + 0.5L));
    return b == rounded;
}

// In the order left, right, top, bottom, edges included: columns 5 to 15 and rows 4 to 12,
// strictly inside the target, so each side of the clip can cut a shape.
const ClipRect kInner = {5, 15, 4, 12};

TEST_F(ShapesTest, LinesMatchTheModelAtEdgesAndClips) {
    struct Case {
        const char* what;
        int x0, y0, x1, y1;
        const ClipRect* clip;
    };
    const Case cases[] = {
        {"a single point", 3, 4, 3, 4, nullptr},
        {"horizontal, ends included", 2, 5, 20, 5, nullptr},
        {"vertical, drawn upwards", 7, 16, 7, 1, nullptr},
        {"shallow slope", 0, 0, 23, 7, nullptr},
        {"steep slope, right to left", 20, 0, 3, 17, nullptr},
        {"exact diagonal", 0, 17, 17, 0, nullptr},
        {"half-pixel ties", 0, 0, 4, 2, nullptr},
        {"runs off every edge", -10, -3, 40, 25, nullptr},
        {"starts and ends outside", -100, 9, 200, 9, nullptr},
        {"cut by the clip", 0, 0, 23, 17, &kInner},
        {"steep and cut by the clip", 2, -5, 18, 30, &kInner},
        {"wholly outside the clip", 0, 0, 4, 3, &kInner},
        {"misses the target", -20, -20, -1, 40, nullptr},
    };
    for (const Case& c : cases) {
        Repaint();
        DrawLine(target_, c.x0, c.y0, c.x1, c.y1, kInk, c.clip);
        auto inside = [&](int64_t x, int64_t y) { return OnLine(c.x0, c.y0, c.x1, c.y1, x, y); };
        // An empty string means no pixel differs. The whole target is compared, so ink outside the
        // line or the clip fails as much as a gap in it.
        EXPECT_EQ(SurfaceDifferences(target_, Model(inside, c.clip)), "") << c.what;
    }
}

TEST_F(ShapesTest, LinesFromTheFarEndsOfTheIntegersStayExact) {
    // The diagonal from the lowest to the highest int crosses the target exactly on x == y; a
    // naive walk would take four billion steps, a naive product would overflow.
    DrawLine(target_, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk, nullptr);
    EXPECT_EQ(SurfaceDifferences(target_, Model([](int64_t x, int64_t y) { return x == y; }, nullptr)), "");
    Repaint();
    DrawLine(target_, INT_MIN, 3, INT_MAX, 3, kInk, nullptr);
    EXPECT_EQ(SurfaceDifferences(target_, Model([](int64_t, int64_t y) { return y == 3; }, nullptr)), "");
    Repaint();
    // Runs from the highest int to the lowest, so the far range is covered for a descending line
    // too.
    DrawLine(target_, 5, INT_MAX, 5, INT_MIN, kInk, nullptr);
    EXPECT_EQ(SurfaceDifferences(target_, Model([](int64_t x, int64_t) { return x == 5; }, nullptr)), "");
}

TEST_F(ShapesTest, OutlinesAndCirclesMatchTheirModels) {
    struct Case {
        const char* what;
        // Each case pairs the call under test with the predicate that says which pixels it should
        // ink; both come from the same shape values.
        std::function<void(Image*, const ClipRect*)> draw;
        std::function<bool(int64_t, int64_t)> inside;
        const ClipRect* clip;
    };
    // The rectangle is captured by value because both lambdas outlive this call, stored in the
    // case list. Its edges are part of the outline, and a left beyond the right makes within false
    // everywhere, so {10, 9, 2, 5} expects nothing.
    auto outline = [](ClipRect r) {
        return std::make_pair([r](Image* t, const ClipRect* clip) { DrawRectOutline(t, r, kInk, clip); },
                              [r](int64_t x, int64_t y) {
                                  bool within = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                                  return within &&
                                         (x == r.left || x == r.right || y == r.top || y == r.bottom);
                              });
    };
    auto circle = [](int cx, int cy, int radius) {
        return std::make_pair(
            [=](Image* t, const ClipRect* clip) { FillCircle(t, cx, cy, radius, kInk, clip); },
            [=](int64_t x, int64_t y) {
                // The sign is tested first because squaring loses it: radius -2 would otherwise
                // model the same disc as radius 2. The products are 64-bit, where even INT_MAX
                // squared fits. Radius 1 accepts squared distances 0 and 1, which is the centre
                // and its four neighbours.
                return radius >= 0 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= (int64_t)radius * radius;
            });
    };
    // Right and bottom lie far past the 24 by 18 target, so the drawing has to stop at the image's
    // edge and not just at the clip's.
    const ClipRect bottomRight = {12, 100, 9, 100};
    std::vector<Case> cases;
    // The shape is auto because the outline and circle helpers return pairs of different closure
    // types; the case's std::function members hold either.
    auto add = [&](const char* what, auto shape, const ClipRect* clip) {
        cases.push_back({what, shape.first, shape.second, clip});
    };
    add("an outline inside the target", outline({2, 20, 3, 14}), nullptr);
    add("an outline one pixel wide is a column", outline({6, 6, 2, 12}), nullptr);
    add("an outline one pixel tall is a row", outline({1, 22, 7, 7}), nullptr);
    add("an outline two pixels tall has no sides between", outline({1, 9, 7, 8}), nullptr);
    add("a single-pixel outline", outline({4, 4, 4, 4}), nullptr);
    add("an outline on the target's own border", outline({0, kWidth - 1, 0, kHeight - 1}), nullptr);
    // The four sides fall at -1, 24 and 18, just off the target. Pulling the rectangle in to the
    // target's edges before drawing would ink a border here.
    add("an outline past every edge draws no border", outline({-1, kWidth, -1, kHeight}), nullptr);
    add("an outline cut by the clip", outline({2, 20, 3, 14}), &kInner);
    add("an empty outline", outline({10, 9, 2, 5}), nullptr);
    add("a circle inside the target", circle(11, 8, 6), nullptr);
    add("radius 0 is one pixel", circle(3, 3, 0), nullptr);
    add("radius 1 is a plus sign", circle(3, 3, 1), nullptr);
    add("a negative radius draws nothing", circle(3, 3, -2), nullptr);
    add("a circle over the corner", circle(0, 0, 7), nullptr);
    add("a circle cut by the clip", circle(12, 9, 8), &kInner);
    add("a circle reaching past the bottom right", circle(20, 15, 9), &bottomRight);
    add("a huge circle covers everything", circle(0, 0, INT_MAX), nullptr);
    add("a circle wholly outside", circle(-30, 8, 10), nullptr);
    for (const Case& c : cases) {
        Repaint();
        c.draw(target_, c.clip);
        EXPECT_EQ(SurfaceDifferences(target_, Model(c.inside, c.clip)), "") << c.what;
    }
}

TEST_F(ShapesTest, EmptyClipsAndMissingTargetsDrawNothing) {
    // The first clip is empty because its left is past its right; the second is a valid rectangle
    // that lies wholly beyond the target.
    const ClipRect empty = {10, 9, 0, 17};
    const ClipRect outside = {100, 200, 100, 200};
    for (const ClipRect* clip : {&empty, &outside}) {
        DrawLine(target_, 0, 0, 23, 17, kInk, clip);
        DrawRectOutline(target_, {0, 23, 0, 17}, kInk, clip);
        FillCircle(target_, 10, 10, 30, kInk, clip);
    }
    // No repaint is needed in the loop: none of the six draws may leave ink, so one comparison
    // with bare paper covers them all.
    EXPECT_EQ(SurfaceDifferences(target_, Model([](int64_t, int64_t) { return false; }, nullptr)), "");
    // With no target there is nothing to compare; these calls pass by returning.
    DrawLine(nullptr, 0, 0, 5, 5, kInk, nullptr);
    DrawRectOutline(nullptr, {0, 5, 0, 5}, kInk, nullptr);
    FillCircle(nullptr, 0, 0, 5, kInk, nullptr);
}

TEST(RectsOverlapTest, SharedRectangles) {
    struct Case {
        const char* what;
        ClipRect a, b;
        bool overlaps;
        ClipRect shared;
    };
    // Edges are inclusive, so 0..10 and 10..20 share column 10, while 0..10 and 11..20 share none.
    // For the crossing pair the shared part runs from the larger left and top, 5 and 8, to the
    // smaller right and bottom, 10 and 10.
    const Case cases[] = {
        {"crossing", {0, 10, 0, 10}, {5, 20, 8, 30}, true, {5, 10, 8, 10}},
        {"one inside the other", {0, 100, 0, 100}, {3, 4, 5, 6}, true, {3, 4, 5, 6}},
        {"sharing only a corner pixel", {0, 10, 0, 10}, {10, 20, 10, 20}, true, {10, 10, 10, 10}},
        {"touching edges share nothing", {0, 10, 0, 10}, {11, 20, 0, 10}, false, {}},
        {"apart vertically", {0, 10, 0, 10}, {0, 10, 11, 12}, false, {}},
        {"an empty rectangle inside another", {0, 100, 0, 100}, {50, 49, 10, 20}, false, {}},
        {"the whole range of ints",
         {INT_MIN, INT_MAX, INT_MIN, INT_MAX},
         {-1, 1, -1, 1},
         true,
         {-1, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        // Both argument orders must give the same answer and the same shared rectangle.
        for (bool swapped : {false, true}) {
            // No case expects -7, so finding it afterwards shows that the output was left alone.
            ClipRect shared = {-7, -7, -7, -7};
            bool got = swapped ? RectsOverlap(c.b, c.a, &shared) : RectsOverlap(c.a, c.b, &shared);
            EXPECT_EQ(got, c.overlaps) << c.what;
            if (c.overlaps) {
                EXPECT_EQ(shared.left, c.shared.left) << c.what;
                EXPECT_EQ(shared.right, c.shared.right) << c.what;
                EXPECT_EQ(shared.top, c.shared.top) << c.what;
                EXPECT_EQ(shared.bottom, c.shared.bottom) << c.what;
            } else {
                EXPECT_EQ(shared.left, -7) << c.what << ": untouched when they do not overlap";
            }
        }
        // The shared rectangle may be left out when only the yes or no is wanted.
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlaps) << c.what;
    }
}

}  // namespace
