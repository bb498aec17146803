// text_test.cpp -- text lists drawn with a font sheet: positions, new lines, word wrap, clipping,
// clearing first, and missing pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "draw/font.h"
#include "draw/sprite.h"
#include "draw/text.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"

namespace {

// Draws and measures text on the test host's display and holds the resulting surface against
// pictures worked out here pixel by pixel. The fixture builds a font whose frames are solid blocks
// of their own code, and each test makes a target filled with paper. Line and Join list the glyphs
// a text should give, Expected turns such a list into a picture, and Differences compares that
// picture with the surface. A target has to exist before any of the comparing helpers is called,
// since they all read the current one.
constexpr int kFw = 8;
constexpr int kFh = 16;
constexpr uint8_t kPaper = 9;  // what targets hold before the text; no test draws code 9

// A glyph drawn at the pen: which code, and where its top left corner went.
struct Glyph {
    uint8_t code;
    int x;
    int y;
};

// The display, and a marker font: frame c holds the value c in columns 0 to 6 and the colour key
// 0 in column 7, so every drawn character shows its code and where it landed, and the key column
// shows that characters are drawn transparently.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(OpenTestDisplay(), 0);
        font_.frameWidth = kFw;
        font_.frameHeight = kFh;
        font_.frameCount = 256;
        // The frames are stacked in a single column, 256 * 16 = 4096 rows high. Code c starts at
        // row c * 16, so 'A' (65) starts at row 1040.
        font_.image = CreateImage(kFw, 256 * kFh);
        ASSERT_NE(font_.image, nullptr);
        // Frame 0 is left out because its value would be the colour key itself. The space's frame
        // is filled like the others, so a space that was wrongly drawn would show up as 32.
        for (int c = 1; c < 256; ++c) {
            // Left, right, top, bottom, with right and bottom inclusive: kFw - 2 = 6 is the last
            // filled column, which leaves column 7 to the key.
            ClipRect frame = {0, kFw - 2, c * kFh, c * kFh + kFh - 1};
            FillImageRect(font_.image, c, &frame);
        }
    }
    // Undoes SetUp in reverse, the images before the display. It destroys whatever target_ still
    // points to, so a test that destroys its target itself must also set target_ to null.
    void TearDown() override {
        DestroyImage(target_);
        DestroyImage(font_.image);
        CloseTestDisplay();
    }

    // The fixture holds one target at a time and this overwrites the pointer, so an earlier target
    // must be destroyed first, as the loops over cases do.
    Image* MakeTarget(int width, int height) {
        target_ = CreateImage(width, height);
        if (target_ != nullptr) FillImageRect(target_, kPaper, nullptr);
        return target_;
    }

    // The paper with the marker glyphs drawn on it, clipped at the edges.
    std::vector<uint8_t> Expected(const std::vector<Glyph>& glyphs) const {
        // Starting from paper rather than 0 makes stray clearing visible. Only kFw - 1 columns of
        // each glyph are painted, because the key column must let the paper through. A glyph at x
        // = -4 covers columns -4 to 2, of which 0 to 2 survive the clipping.
        std::vector<uint8_t> picture((size_t)target_->width * target_->height, kPaper);
        for (const Glyph& g : glyphs)
            for (int y = g.y; y < g.y + kFh; ++y)
                for (int x = g.x; x < g.x + kFw - 1; ++x)
                    if (x >= 0 && x < target_->width && y >= 0 && y < target_->height)
                        picture[(size_t)y * target_->width + x] = g.code;
        return picture;
    }

    // The image's copy in memory, as opposed to the surface that Differences reads; the clearing
    // tests check the two separately.
    std::vector<uint8_t> PixelBlock() const { return ReadPixelBlock(target_); }

    // Where the surface differs from the expected picture: the first few places, for the message.
    std::string Differences(const std::vector<uint8_t>& expected) const {
        return SurfaceDifferences(target_, expected);
    }

    SpriteSheet font_ = {};
    Image* target_ = nullptr;
};

// The glyphs of one line of text starting at (x, y), spaces skipped.
std::vector<Glyph> Line(const std::string& text, int x, int y) {
    std::vector<Glyph> glyphs;
    // The index counts the spaces too, so a skipped space still moves the next glyph by a frame
    // width. Nothing here wraps or handles a new line: callers give each expected row its own
    // Line. The cast turns a char such as '\xc8' into 200 even where char is signed.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != ' ') glyphs.push_back({(uint8_t)text[i], x + kFw * (int)i, y});
    return glyphs;
}

std::vector<Glyph> Join(std::vector<Glyph> a, const std::vector<Glyph>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(TextTest, TitleLineDrawsEveryCharacterOneFrameWidthApart) {
    ASSERT_NE(MakeTarget(640, 480), nullptr);
    const TextItem items[] = {{"Press F1 To Start", 247, 235}, {nullptr, 0, 0}};
    int blits = TestCallCount("IDirectDrawSurface::BltFast");
    DrawTextItems(target_, &font_, items, 0);
    // The text has 17 characters, 3 of them spaces, and a space must not cost a blit. The last
    // glyph has index 16, hence 247 + 16 * 8 = 375 below.
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::BltFast") - blits, 14);
    std::vector<Glyph> glyphs = Line("Press F1 To Start", 247, 235);
    ASSERT_EQ(glyphs.size(), 14u);
    EXPECT_EQ(glyphs.back().x, 375);
    EXPECT_EQ(Differences(Expected(glyphs)), "");
}

TEST_F(TextTest, LayoutOfLinesWrapsAndSpaces) {
    struct Case {
        const char* what;
        int width;
        TextItem item;
        std::vector<Glyph> glyphs;
    };
    // A word wraps when its end would exceed the target's width. In "aaaa bbbbbbbb" the second
    // word starts at 40 and would end at 40 + 64 = 104, past 100. With seven letters it ends at
    // 96, and from margin 4 at exactly 100, so both stay. A wrap moves down kFh + 1 = 17 rows, a
    // new line only 16.
    const Case cases[] = {
        {"a word that would end past the edge wraps one row lower than a new line",
         100,
         {"aaaa bbbbbbbb", 0, 0},
         Join(Line("aaaa", 0, 0), Line("bbbbbbbb", 0, kFh + 1))},
        {"a word that ends inside the edge stays", 100, {"aaaa bbbbbbb", 0, 0}, Line("aaaa bbbbbbb", 0, 0)},
        {"a word that ends exactly at the edge stays",
         100,
         {"aaaa bbbbbbb", 4, 0},
         Line("aaaa bbbbbbb", 4, 0)},
        {"a new line goes back to the margin, exactly one frame lower",
         100,
         {"ab\ncd", 20, 30},
         Join(Line("ab", 20, 30), Line("cd", 20, 30 + kFh))},
        {"a wrapped line starts at the item's margin",
         100,
         {"aaa bbbbbbb", 20, 5},
         Join(Line("aaa", 20, 5), Line("bbbbbbb", 20, 5 + kFh + 1))},
        {"two leading spaces: the first only advances, the second measures",
         100,
         {"  ab", 10, 0},
         Line("ab", 10 + 2 * kFw, 0)},
        {"a space at the margin never wraps, however long the next word",
         40,
         {" bbbbbbbb", 0, 0},
         Line(" bbbbbbbb", 0, 0)},
        {"a word that starts the string stays, however long",
         40,
         {"bbbbbbbb c", 0, 0},
         Join(Line("bbbbbbbb", 0, 0), Line("c", 0, kFh + 1))},
        {"a word after a new line stays, however long",
         40,
         {"a\nbbbbbbbb", 0, 0},
         Join(Line("a", 0, 0), Line("bbbbbbbb", 0, kFh))},
        {"a long word after a wrap runs past the right edge, clipped",
         100,
         {"aa bbbbbbbbbbbbbbbb", 0, 0},
         Join(Line("aa", 0, 0), Line("bbbbbbbbbbbbbbbb", 0, kFh + 1))},
        {"text past the bottom and left edges is clipped",
         100,
         {"abc\nde", -12, 40},
         Join(Line("abc", -12, 40), Line("de", -12, 40 + kFh))},
        {"codes outside printable ASCII are drawn as their frames",
         100,
         {"\x01\xc8\xff", 0, 0},
         Line("\x01\xc8\xff", 0, 0)},
        {"an empty string draws nothing", 100, {"", 10, 10}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(MakeTarget(c.width, 64), nullptr);
        const TextItem items[] = {c.item, {nullptr, 0, 0}};
        DrawTextItems(target_, &font_, items, 0);
        EXPECT_EQ(Differences(Expected(c.glyphs)), "") << c.what;
        DestroyImage(target_);
        // Without this, TearDown or a later failed assertion would leave the destroyed target to
        // be destroyed again.
        target_ = nullptr;
    }
}

TEST_F(TextTest, EachItemStartsAtItsOwnPositionUntilTheNullText) {
    ASSERT_NE(MakeTarget(200, 100), nullptr);
    // The item after the null text would lie wholly inside the 200 by 100 target, so it would be
    // seen if the list were read too far.
    const TextItem items[] = {{"ab", 0, 0}, {"cd", 50, 20}, {nullptr, 0, 0}, {"ef", 100, 60}};
    DrawTextItems(target_, &font_, items, 0);
    EXPECT_EQ(Differences(Expected(Join(Line("ab", 0, 0), Line("cd", 50, 20)))), "");
}

TEST_F(TextTest, EmptyListOrMissingTargetDrawNothing) {
    ASSERT_NE(MakeTarget(100, 64), nullptr);
    const TextItem empty[] = {{nullptr, 5, 5}};
    int blits = TestCallCount("IDirectDrawSurface::BltFast");
    DrawTextItems(target_, &font_, empty, 0);
    DrawTextItems(target_, &font_, nullptr, 0);
    const TextItem items[] = {{"abc", 0, 0}, {nullptr, 0, 0}};
    // Clearing is requested here, yet the comparison below still expects paper on the fixture's
    // own target.
    DrawTextItems(nullptr, &font_, items, 1);
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::BltFast"), blits);
    EXPECT_EQ(Differences(Expected({})), "");
}

TEST_F(TextTest, ByteValuesSelectTheirFramesWhateverTheFontsFrameCount) {
    ASSERT_NE(MakeTarget(100, 64), nullptr);
    font_.frameCount = 3;  // the text's own sheet record always counts 256 frames
    // Code 200 is far beyond the frame count of 3 set above, but its frame is still in the font
    // image, from row 3200.
    const TextItem items[] = {{"\xc8", 10, 10}, {nullptr, 0, 0}};
    DrawTextItems(target_, &font_, items, 0);
    EXPECT_EQ(Differences(Expected({{200, 10, 10}})), "");
}

TEST_F(TextTest, ClearFirstClearsBothCopiesThenGlyphsChangeOnlyTheSurface) {
    ASSERT_NE(MakeTarget(100, 64), nullptr);
    const TextItem items[] = {{"ab", 3, 4}, {nullptr, 0, 0}};
    DrawTextItems(target_, &font_, items, 1);
    // Built by hand because Expected starts from paper, while a cleared target starts from 0. No
    // clipping is needed: the two glyphs stay within columns 3 to 18 and rows 4 to 19.
    std::vector<uint8_t> expected((size_t)target_->width * target_->height, 0);
    for (const Glyph& g : Line("ab", 3, 4))
        for (int y = g.y; y < g.y + kFh; ++y)
            for (int x = g.x; x < g.x + kFw - 1; ++x) expected[(size_t)y * target_->width + x] = g.code;
    EXPECT_EQ(Differences(expected), "");
    // The block still being all 0 after the draw shows that the clear reached it and the glyphs
    // did not.
    std::vector<uint8_t> block = PixelBlock();
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), (long)block.size()) << "pixel block is all 0";
}

TEST_F(TextTest, MissingFontDrawsNoTextButStillClears) {
    ASSERT_NE(MakeTarget(100, 64), nullptr);
    const TextItem items[] = {{"ab", 3, 4}, {nullptr, 0, 0}};
    // The same call is made with and without clearing, so the missing font is shown to suppress
    // the text alone.
    DrawTextItems(target_, nullptr, items, 0);
    EXPECT_EQ(Differences(Expected({})), "") << "no text and no clearing";
    DrawTextItems(target_, nullptr, items, 1);
    std::vector<uint8_t> zero((size_t)target_->width * target_->height, 0);
    EXPECT_EQ(Differences(zero), "");
    EXPECT_TRUE(PixelBlock() == zero);
}

TEST_F(TextTest, BuiltFontDrawsTheGlyphShapesTransparently) {
    ASSERT_NE(MakeTarget(64, 32), nullptr);
    // Every entry gets the same unrelated colour and then entry 7 alone gets the red asked for, so
    // the glyph's pixels can be expected as exactly index 7.
    for (PALETTEENTRY& entry : g_paletteTable) entry = {123, 45, 67, 0};
    g_paletteTable[7] = {200, 0, 0, 0};
    SpriteSheet* red = BuildFontSheet(1, 2, {200, 0, 0}, {0, 0, 0});
    ASSERT_NE(red, nullptr);
    const TextItem items[] = {{"A", 8, 0}, {nullptr, 0, 0}};
    DrawTextItems(target_, red, items, 0);
    std::vector<uint8_t> expected((size_t)target_->width * target_->height, kPaper);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            if ((g_fontGlyphs['A' * 8 + y / 2] >> (7 - x)) & 1)
                expected[(size_t)y * target_->width + 8 + x] = 7;
    EXPECT_EQ(Differences(expected), "");
    FreeSpriteSheet(red);
}

// The measure is held against the drawing itself: the box of the pixels the marker glyphs cover
// (each glyph's key column included) is the size the measure gave before drawing.
TEST_F(TextTest, MeasureMatchesWhatTheDrawingCovers) {
    struct Case {
        const char* what;
        int width;
        TextItem item;
    };
    const Case cases[] = {
        {"one line", 200, {"Score 120", 3, 4}},
        {"a wrap adds a frame and a pixel", 100, {"aaaa bbbbbbbb", 0, 0}},
        {"a word ending exactly at the edge stays", 100, {"aaaa bbbbbbb", 4, 0}},
        {"new lines: the widest line counts", 200, {"ab\nlonger line\nc", 10, 2}},
        {"several wraps from a margin", 120, {"one two three four five six", 12, 1}},
        {"leading spaces move the first glyph, not the box's start", 200, {"  ab", 10, 0}},
        {"trailing spaces and new lines cover nothing", 200, {"ab   \n\n", 0, 0}},
    };
    // Each text must fit its target completely, since clipped glyphs would shrink the box found
    // from the pixels.
    for (const Case& c : cases) {
        ASSERT_NE(MakeTarget(c.width, 96), nullptr);
        TextSize size = MeasureTextItem(target_, &font_, c.item);
        const TextItem items[] = {c.item, {nullptr, 0, 0}};
        DrawTextItems(target_, &font_, items, 0);
        std::vector<uint8_t> pixels = ReadSurface(target_);
        // Starting at the item's own corner makes the box include leading spaces, and gives 0 by 0
        // if nothing is drawn.
        int right = c.item.x, bottom = c.item.y;
        for (int y = 0; y < target_->height; ++y)
            for (int x = 0; x < target_->width; ++x)
                if (pixels[(size_t)y * target_->width + x] != kPaper) {
                    // For "Score 120" at x = 3 the last glyph starts at 67 and its ink ends at 73;
                    // 73 + 2 = 75, and 75 - 3 gives the width of 72, nine frames.
                    right = std::max(right, x + 2);  // the glyph's key column lies beyond its last ink
                    bottom = std::max(bottom, y + 1);
                }
        EXPECT_EQ(size.width, right - c.item.x) << c.what;
        EXPECT_EQ(size.height, bottom - c.item.y) << c.what;
        DestroyImage(target_);
        target_ = nullptr;
    }
}

TEST_F(TextTest, MeasureOfNothingIsEmpty) {
    ASSERT_NE(MakeTarget(100, 64), nullptr);
    const TextItem blank = {"   \n  ", 5, 5};
    const TextItem some = {"ab", 5, 5};
    const TextItem none = {nullptr, 0, 0};
    // Text without a visible glyph, a null text, a missing target and a missing font must all
    // measure 0 by 0.
    for (TextSize size : {MeasureTextItem(target_, &font_, blank), MeasureTextItem(target_, &font_, none),
                          MeasureTextItem(nullptr, &font_, some), MeasureTextItem(target_, nullptr, some)}) {
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
    }
    // The same text with both target and font present measures 16 by 16, so the zeros above come
    // from the missing pieces.
    TextSize two = MeasureTextItem(target_, &font_, some);
    EXPECT_EQ(two.width, 2 * kFw);
    EXPECT_EQ(two.height, kFh);
}

}  // namespace
