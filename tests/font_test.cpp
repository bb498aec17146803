// font_test.cpp -- the glyph table's layout and the font sheet: sizes, expansion, colour matching,
// lost and failing surfaces, padded pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "draw/font.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"

namespace {

// A glyph is eight consecutive bytes from c * 8, one byte a row, so it is blank when all eight are
// zero.
bool IsBlankGlyph(int c) {
    for (int r = 0; r < 8; ++r)
        if (g_fontGlyphs[c * 8 + r] != 0) return false;
    return true;
}

TEST(FontGlyphs, ExactlyTheListedGlyphsAreBlank) {
    const std::vector<int> blank = {0,   14,  32,  128, 138, 139, 142, 144, 145, 146,
                                    148, 149, 150, 156, 157, 158, 159, 160, 192, 223};
    for (int c = 0; c < 256; ++c) {
        // Comparing the two booleans fails both ways: for a listed glyph that has a pixel, and for
        // an unlisted one that has none.
        bool listed = std::find(blank.begin(), blank.end(), c) != blank.end();
        EXPECT_EQ(IsBlankGlyph(c), listed) << "glyph " << c;
    }
}

TEST(FontGlyphs, PrintableAsciiKeepsColumnSevenAndRowSevenForSpacing) {
    const std::string descenders = "gjpqy;";
    for (int c = 33; c <= 126; ++c) {
        // These two are exempt from both spacing rules; the underscore's own rows are checked
        // after the loop.
        if (c == '@' || c == '_') continue;
        const uint8_t* glyph = &g_fontGlyphs[c * 8];
        // Bit 7 is the leftmost pixel of a row, so column 7 is bit 0.
        for (int r = 0; r < 8; ++r) EXPECT_EQ(glyph[r] & 0x01, 0) << "column 7 of '" << (char)c << "'";
        bool descends = descenders.find((char)c) != std::string::npos;
        if (descends)
            EXPECT_NE(glyph[7], 0) << "'" << (char)c << "' reaches into row 7";
        else
            EXPECT_EQ(glyph[7], 0) << "row 7 of '" << (char)c << "'";
    }
    const uint8_t* underscore = &g_fontGlyphs['_' * 8];
    EXPECT_EQ(underscore[7], 0xFF);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(underscore[r], 0) << "row " << r << " of '_'";
}

TEST(FontGlyphs, CapitalAHasItsFixedRows) {
    // The first row, 0x38, is 00111000: columns 2 to 4 are set. Later tests rely on this row when
    // they look for text pixels in the sheet.
    const uint8_t expected[8] = {0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00};
    for (int r = 0; r < 8; ++r) EXPECT_EQ(g_fontGlyphs['A' * 8 + r], expected[r]) << "row " << r;
}

// The exclusive or of two rows keeps the pixels that are set in just one of them, and the popcount
// adds these up. Rows 0x38 and 0x6C give 0x54, which is three pixels apart.
int PixelsApart(int a, int b) {
    int n = 0;
    for (int r = 0; r < 8; ++r) n += __builtin_popcount(g_fontGlyphs[a * 8 + r] ^ g_fontGlyphs[b * 8 + r]);
    return n;
}

// Glyphs a reader could take for one another: each pair differs in at least four pixels (eight on
// the screen at the scene's 1 by 2), so that "Illinois" does not read "IIIinois" and a capital
// with an accent is not its small letter.
TEST(FontGlyphs, GlyphsThatLookAlikeStayApart) {
    const char* const pairs[][2] = {
        {"I", "l"},       {"I", "1"},       {"l", "1"},       {"I", "|"},       {"l", "|"},
        {"\xd7", "x"},    {"\xd2", "\xf2"}, {"\xd3", "\xf3"}, {"\xd4", "\xf4"}, {"\xd5", "\xf5"},
        {"\xd6", "\xf6"}, {"\xd9", "\xf9"}, {"\xda", "\xfa"}, {"\xdb", "\xfb"}, {"\xdc", "\xfc"},
        {"\xcc", "\xec"}, {"\xcd", "\xed"}, {"\xce", "\xee"}, {"\xcf", "\xef"},
    };
    for (const auto& pair : pairs) {
        // The cast matters for the accented letters: where char is signed, "\xd7" would otherwise
        // give -41 and index before the table.
        int a = (uint8_t)pair[0][0], b = (uint8_t)pair[1][0];
        EXPECT_GE(PixelsApart(a, b), 4) << "glyphs " << a << " and " << b;
    }
}

// A superscript three has three strokes reaching to its left side (top, middle and bottom), where
// a shape without the middle one reads as a bracket.
TEST(FontGlyphs, SuperscriptThreeHasItsMiddleStroke) {
    int strokes = 0;
    bool inStroke = false;
    for (int r = 0; r < 8; ++r) {
        bool left = (g_fontGlyphs[0xB3 * 8 + r] & 0xE0) != 0;  // columns 0 to 2
        // A stroke is counted where it begins, so neighbouring rows that both reach the left side
        // count once, and a clear row must come between two strokes.
        if (left && !inStroke) strokes++;
        inStroke = left;
    }
    EXPECT_EQ(strokes, 3);
}

// A window and the display, inside a fresh directory with debug.txt open as the log.
class FontSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_debugLog = std::fopen("debug.txt", "w");
        ASSERT_NE(OpenTestDisplay(), 0);
        // A palette far from every colour the tests match, so only the entries they set can win.
        for (int i = 0; i < 256; ++i) SetPaletteColour(i, 123, 45, 67);
    }
    // The display is closed while the log is still open, so that anything logged on the way out
    // has a file to go to. The pointer is then cleared, which keeps the next test from seeing a
    // closed file.
    void TearDown() override {
        CloseTestDisplay();
        if (g_debugLog != nullptr) std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }

    static void SetPaletteColour(int index, BYTE red, BYTE green, BYTE blue) {
        g_paletteTable[index].peRed = red;
        g_paletteTable[index].peGreen = green;
        g_paletteTable[index].peBlue = blue;
    }

    // The log is read back through a second handle, so lines still in the stdio buffer must be
    // flushed first.
    std::string Log() {
        std::fflush(g_debugLog);
        return ReadFile("debug.txt");
    }

    // Looks at the tail alone, because the log keeps growing over the cases of one test. The size
    // check comes first, since the subtraction would wrap on a log shorter than the line.
    bool LogEndsWith(const std::string& line) {
        std::string log = Log();
        return log.size() >= line.size() && log.compare(log.size() - line.size(), line.size(), line) == 0;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the directory outlives
    // the open log.
    TestDir dir_;
};

TEST_F(FontSheetTest, SheetSizeFollowsTheScales) {
    struct Case {
        int xScale;
        int imageWidth;
    };
    // The image is eight columns times the scale, rounded up to a multiple of 32: scale 3 needs 24
    // and gets 32, scale 5 needs 40 and gets 64. The frame width stays unrounded.
    const Case cases[] = {{1, 32}, {2, 32}, {3, 32}, {4, 32}, {5, 64}, {6, 64}, {7, 64}, {8, 64}};
    for (const Case& c : cases) {
        SpriteSheet* sheet = BuildFontSheet(c.xScale, 2, {255, 255, 255}, {0, 0, 0});
        ASSERT_NE(sheet, nullptr) << "x scale " << c.xScale;
        EXPECT_EQ(sheet->frameWidth, 8 * c.xScale);
        EXPECT_EQ(sheet->frameHeight, 16);
        EXPECT_EQ(sheet->frameCount, 256);
        EXPECT_EQ(sheet->image->width, c.imageWidth) << "x scale " << c.xScale;
        EXPECT_EQ(sheet->image->height, 256 * 16);
        FreeSpriteSheet(sheet);
    }
}

TEST_F(FontSheetTest, GlyphRowBecomesScaledRunsOfItsTwoColours) {
    SetPaletteColour(5, 10, 20, 30);
    SetPaletteColour(7, 200, 0, 0);
    SpriteSheet* sheet = BuildFontSheet(3, 1, {200, 0, 0}, {10, 20, 30});
    ASSERT_NE(sheet, nullptr);
    std::vector<uint8_t> surface = ReadSurface(sheet->image);
    ASSERT_EQ(surface.size(), 32u * 256 * 8);
    const uint8_t* row = &surface[(size_t)'A' * 8 * 32];  // row 0 of 'A', which is 0x38
    for (int x = 0; x < 32; ++x) {
        // At scale 3 the bits 00111000 become 6 background pixels, 9 of text up to column 15, and
        // 9 of background up to column 24. The last 8 columns are padding outside the frame and
        // stay 0.
        int expected = x < 6 ? 5 : x < 15 ? 7 : x < 24 ? 5 : 0;
        EXPECT_EQ(row[x], expected) << "column " << x;
    }
    FreeSpriteSheet(sheet);
}

TEST_F(FontSheetTest, EveryFramePixelIsItsGlyphBitScaled) {
    SetPaletteColour(1, 255, 255, 255);
    SetPaletteColour(2, 0, 0, 200);
    const int xScale = 2, yScale = 3;
    // The background matches entry 2 and not 0, so a frame pixel that was never written differs
    // from a background one.
    SpriteSheet* sheet = BuildFontSheet(xScale, yScale, {255, 255, 255}, {0, 0, 200});
    ASSERT_NE(sheet, nullptr);
    const int width = sheet->image->width;
    std::vector<uint8_t> surface = ReadSurface(sheet->image);
    ASSERT_EQ(surface.size(), (size_t)width * 256 * 8 * yScale);
    int wrong = 0;
    for (int c = 0; c < 256; ++c) {
        for (int y = 0; y < 8 * yScale; ++y) {
            for (int x = 0; x < width; ++x) {
                int expected = 0;
                if (x < 8 * xScale) {
                    // Dividing by the scales goes back from the image to the glyph: at scales 2
                    // and 3, pixel x 5, y 7 is column 2, row 2, and column 2 is bit 5.
                    bool set = (g_fontGlyphs[c * 8 + y / yScale] >> (7 - x / xScale)) & 1;
                    expected = set ? 1 : 2;
                }
                int actual = surface[(size_t)(c * 8 * yScale + y) * width + x];
                // Every wrong pixel is counted, but only the first five are reported, so that a
                // broken sheet does not flood the output.
                if (actual != expected && ++wrong <= 5)
                    ADD_FAILURE() << "glyph " << c << " at (" << x << ", " << y << "): " << actual
                                  << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    FreeSpriteSheet(sheet);
}

TEST_F(FontSheetTest, DoubledRowsAndFramesSixteenRowsApart) {
    SetPaletteColour(1, 255, 255, 255);
    SpriteSheet* sheet = BuildFontSheet(1, 2, {255, 255, 255}, {0, 0, 0});
    ASSERT_NE(sheet, nullptr);
    std::vector<uint8_t> surface = ReadSurface(sheet->image);
    auto rowBits = [&](int imageRow) {
        uint8_t bits = 0;
        // Packs eight pixels back into a glyph byte. The first is shifted up to bit 7, so the
        // result compares directly with the table.
        for (int x = 0; x < 8; ++x) bits = (uint8_t)(bits << 1 | (surface[(size_t)imageRow * 32 + x] == 1));
        return bits;
    };
    for (int r = 0; r < 8; ++r) {
        // With a y scale of 2 a frame is 16 rows, so 'A' (65) starts at image row 1040, and glyph
        // row r fills rows 1040 + 2r and 1041 + 2r.
        EXPECT_EQ(rowBits(16 * 'A' + 2 * r), g_fontGlyphs['A' * 8 + r]) << "row " << r;
        EXPECT_EQ(rowBits(16 * 'A' + 2 * r + 1), g_fontGlyphs['A' * 8 + r]) << "row " << r;
    }
    for (int blank : {0, 32})
        for (int y = 16 * blank; y < 16 * blank + 16; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(surface[(size_t)y * 32 + x], 0) << "glyph " << blank;
    FreeSpriteSheet(sheet);
}

TEST_F(FontSheetTest, OnlyAnAllZeroBackgroundSkipsTheMatching) {
    // Entry 0 is not black, entry 9 is: black still becomes 0, the colour key.
    SetPaletteColour(0, 90, 90, 90);
    SetPaletteColour(9, 0, 0, 0);
    SetPaletteColour(12, 250, 250, 250);
    struct Case {
        RgbColour background;
        int index;
    };
    // Plain black gives 0 although entry 0 is grey. One step of blue is enough to be matched, and
    // entry 9 is nearest. The last case shows that matching can also arrive at 0, here because
    // entry 0 is the closest colour.
    const Case cases[] = {{{0, 0, 0}, 0}, {{0, 0, 1}, 9}, {{80, 95, 90}, 0}};
    for (const Case& c : cases) {
        SpriteSheet* sheet = BuildFontSheet(1, 1, {255, 255, 255}, c.background);
        ASSERT_NE(sheet, nullptr);
        std::vector<uint8_t> surface = ReadSurface(sheet->image);
        // The space has no set pixels, so its first pixel, at row 32 * 8, is background. For 'A',
        // column 2 is the first set pixel of its top row.
        EXPECT_EQ(surface[(size_t)32 * 8 * 32], c.index) << "background of the space";
        EXPECT_EQ(surface[(size_t)'A' * 8 * 32 + 2], 12) << "foreground";
        FreeSpriteSheet(sheet);
    }
}

TEST_F(FontSheetTest, LostSurfaceIsLoggedRestoredAndLockedAgain) {
    SetPaletteColour(1, 255, 255, 255);
    for (int losses : {1, 3}) {
        TestFailCall("IDirectDrawSurface::Lock", DDERR_SURFACELOST, losses);
        // The call counts run on through the test, so each round compares with the count taken
        // before it.
        int restores = TestCallCount("IDirectDrawSurface::Restore");
        SpriteSheet* sheet = BuildFontSheet(1, 2, {255, 255, 255}, {0, 0, 0});
        ASSERT_NE(sheet, nullptr) << losses << " losses";
        EXPECT_EQ(TestCallCount("IDirectDrawSurface::Restore") - restores, losses);
        std::vector<uint8_t> surface = ReadSurface(sheet->image);
        EXPECT_EQ(surface[(size_t)16 * 'A' * 32 + 2], 1) << "the glyphs reached the surface";
        FreeSpriteSheet(sheet);
    }
    std::string line = "DDERR_SURFACELOST.\n";
    // One loss and then three make four lines. The whole log is compared, so a successful restore
    // must add nothing to it.
    EXPECT_EQ(Log(), line + line + line + line);
}

TEST_F(FontSheetTest, FailuresReturnNullAndLeaveNothingAllocated) {
    struct Case {
        const char* what;
        HRESULT lockCode;
        bool restoreFails;
        const char* logged;
    };
    const Case cases[] = {
        {"lost, restore fails", DDERR_SURFACELOST, true, "DDERR_SURFACELOST.\n"},
        {"lock fails", DDERR_GENERIC, false, "DDERR_GENERIC.\n"},
        {"surface busy", DDERR_SURFACEBUSY, false, "DDERR_SURFACEBUSY.\n"},
    };
    for (const Case& c : cases) {
        // The fixture's display already holds surfaces, so a leak shows as a change in the count
        // and not as a count above zero.
        PlatformLiveCounts before = PlatformLiveObjects();
        int restores = TestCallCount("IDirectDrawSurface::Restore");
        TestFailCall("IDirectDrawSurface::Lock", c.lockCode, 1);
        if (c.restoreFails) TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, 1);
        EXPECT_EQ(BuildFontSheet(1, 2, {255, 255, 255}, {0, 0, 0}), nullptr) << c.what;
        EXPECT_EQ(PlatformLiveObjects().surfaces, before.surfaces) << c.what;
        // Only a lost surface is worth a restore, and a failed restore ends the attempt after one
        // try. The other two codes must give up without asking for one.
        EXPECT_EQ(TestCallCount("IDirectDrawSurface::Restore") - restores, c.restoreFails ? 1 : 0) << c.what;
        EXPECT_TRUE(LogEndsWith(c.logged)) << c.what << ": " << Log();
    }
}

// CreateImage reports its own failure; the sheet record must not be left behind (the leak
// checker of the sanitizer build sees it).
TEST_F(FontSheetTest, ImageThatCannotBeCreatedGivesNoSheet) {
    TestFailCall("IDirectDraw2::CreateSurface", DDERR_OUTOFMEMORY, 1);
    EXPECT_EQ(BuildFontSheet(1, 2, {255, 255, 255}, {0, 0, 0}), nullptr);
    // With no image there is nothing to lock, so the build must stop before it writes any glyphs.
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::Lock"), 0);
}

TEST_F(FontSheetTest, ScalesBelowOneOrAbsurdlyLargeAreRefused) {
    PlatformLiveCounts before = PlatformLiveObjects();
    // The large scales are chosen for their products: 8 * 2^20 is a width of over eight million
    // pixels, and 8 * 2^28 is 2^31, which no longer fits a 32-bit int even before the 256 frames
    // are counted.
    const int scales[][2] = {{0, 2}, {1, 0}, {-1, 2}, {1, -3}, {1 << 20, 1}, {1, 1 << 28}};
    for (const auto& s : scales)
        EXPECT_EQ(BuildFontSheet(s[0], s[1], {255, 255, 255}, {0, 0, 0}), nullptr) << s[0] << " by " << s[1];
    EXPECT_EQ(PlatformLiveObjects().surfaces, before.surfaces);
}

// From a y scale of 9 the sheet would be taller than the largest surface: it is refused before
// any surface is asked for, and the display stays up. 8 is the largest that fits.
TEST_F(FontSheetTest, ASheetTallerThanTheLargestSurfaceIsRefusedAndTheDisplayKept) {
    // The height is 256 glyphs of 8 rows times the scale: 9 gives 18432 rows, while 8 gives the
    // 16384 checked below.
    for (int yScale : {9, 12, 64}) {
        int creates = TestCallCount("IDirectDraw2::CreateSurface");
        EXPECT_EQ(BuildFontSheet(1, yScale, {255, 255, 255}, {0, 0, 0}), nullptr) << yScale;
        EXPECT_EQ(TestCallCount("IDirectDraw2::CreateSurface"), creates) << yScale;
        EXPECT_NE(g_directDraw, nullptr) << yScale;
        EXPECT_NE(g_backBuffer, nullptr) << yScale;
    }
    EXPECT_TRUE(TestBoxes().empty());
    SpriteSheet* tallest = BuildFontSheet(64, 8, {255, 255, 255}, {0, 0, 0});
    ASSERT_NE(tallest, nullptr);
    EXPECT_EQ(tallest->image->height, 16384);
    FreeSpriteSheet(tallest);
}

TEST_F(FontSheetTest, PaddedPitchStillGivesTheSurfaceThePixelBlock) {
    // The padding is set before the sheet is built, so that its surface gets it. Glyph rows copied
    // as if they were only a width apart would then slip by 13 bytes a row.
    TestSetPitchPadding(13);
    SetPaletteColour(1, 255, 255, 255);
    SpriteSheet* sheet = BuildFontSheet(3, 2, {255, 255, 255}, {0, 0, 0});
    ASSERT_NE(sheet, nullptr);
    Image* image = sheet->image;
    std::vector<uint8_t> surface = ReadSurface(image);
    // The pixel block is packed, with rows exactly a width apart, and it is compared whole,
    // including the columns to the right of the 24-pixel frames.
    std::vector<uint8_t> block(image->pixels, image->pixels + (size_t)image->width * image->height);
    EXPECT_TRUE(surface == block) << "surface and pixel block differ";
    FreeSpriteSheet(sheet);
}

}  // namespace
