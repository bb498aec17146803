// bitmap_test.cpp -- 8-bit BMP files into images and the palette: row order and stride, colour
// tables, the default palette, nearest colours, lost surfaces, and every kind of refused file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "draw/sprite.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"

namespace {

// The fields of a fixture file; the defaults make a valid 8-bit bottom-up file.
struct Bmp {
    // The default 4 columns need no padding and the 2 rows take 8 pixel bytes, so an unchanged
    // fixture comes to 14 + 40 + 1024 + 8 = 1086 bytes.
    int width = 4;
    int height = 2;
    char signature[2] = {'B', 'M'};
    uint16_t bitCount = 8;
    uint32_t clrUsed = 0;
    // Kept apart from clrUsed so that a header can claim more colours than the file holds: the
    // case with 0xFFFFFFFF colours writes just 4 entries.
    int tableEntries = -1;  // entries actually written: -1 follows clrUsed (0 = 256)
    uint32_t infoSize =
        40;  // biSize; the info header is written that long (up to 124 bytes), zeros after the 40th
    uint32_t compression = 0;
    int gap = 0;           // bytes between the colour table and the rows
    int64_t offBits = -1;  // bfOffBits: -1 is where the rows really start
    // Index at column x of row y counted from the top; padding columns get 0xEE.
    std::function<uint8_t(int, int)> pixel = [](int x, int y) { return (uint8_t)(1 + x + 16 * y); };
    std::function<void(int, uint8_t*)> colour = [](int i, uint8_t* bgr) {
        bgr[0] = (uint8_t)i, bgr[1] = (uint8_t)(255 - i), bgr[2] = (uint8_t)(i * 7);
    };
};

// Header fields go out as given, even impossible ones, while the amount of data is worked out
// separately, so a bad header still makes a small file. A zero or negative width gives empty rows,
// and a zero or negative height gives no rows at all.
Bytes Write(const Bmp& bmp) {
    int w = bmp.width, h = bmp.height;
    // Rows are padded to a multiple of 4 bytes: 4 stays 4, 5 becomes 8 and 130 becomes 132.
    int stride = w > 0 ? (w + 3) / 4 * 4 : 0;
    int entries = bmp.tableEntries >= 0 ? bmp.tableEntries : bmp.clrUsed == 0 ? 256 : (int)bmp.clrUsed;
    Bytes out;
    // Bounds what is written, not what is claimed: biSize 12 still gets 40 bytes of header and
    // 0x7FFFFFF0 gets 124, while the field itself keeps the odd value.
    uint32_t infoBytes = bmp.infoSize < 40 ? 40 : bmp.infoSize > 124 ? 124 : bmp.infoSize;
    // With a 124-byte info header, 256 entries and a gap of 6 the rows start at 14 + 124 + 1024 +
    // 6 = 1168.
    uint32_t rowsStart = 14 + infoBytes + 4 * entries + bmp.gap;
    out.push_back((uint8_t)bmp.signature[0]);
    out.push_back((uint8_t)bmp.signature[1]);
    Put32(out, 0);  // bfSize, not examined
    Put32(out, 0);
    Put32(out, bmp.offBits >= 0 ? (uint32_t)bmp.offBits : rowsStart);
    Put32(out, bmp.infoSize);
    Put32(out, (uint32_t)w);
    Put32(out, (uint32_t)h);
    Put16(out, 1);
    Put16(out, bmp.bitCount);
    Put32(out, bmp.compression);
    Put32(out, 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, bmp.clrUsed);
    Put32(out, 0);
    // 54 bytes are out by now, so a 40-byte info header gains nothing here and a 124-byte one
    // gains 84 zeros.
    out.resize(14 + infoBytes, 0);
    for (int i = 0; i < entries; ++i) {
        uint8_t bgr[3];
        bmp.colour(i, bgr);
        out.insert(out.end(), {bgr[0], bgr[1], bgr[2], 0});
    }
    // 0x77 is no index of the default picture (1 to 4 and 17 to 20), so a loader that took the
    // rows to follow the table directly would show it.
    out.resize(out.size() + bmp.gap, 0x77);
    // A positive biHeight means the bottom row is stored first, hence the countdown, although
    // pixel() counts rows from the top.
    for (int row = h - 1; row >= 0; --row)
        for (int x = 0; x < stride; ++x) out.push_back(x < w ? bmp.pixel(x, row) : 0xEE);
    return out;
}

// The picture a file shows, upright, stride columns wide, padding included.
std::vector<uint8_t> Upright(const Bmp& bmp, int stride) {
    // Uses the same pixel function and the same 0xEE padding as Write, so for a positive height it
    // equals the file's rows in reverse order when stride is the file's own.
    std::vector<uint8_t> out;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < stride; ++x) out.push_back(x < bmp.width ? bmp.pixel(x, y) : 0xEE);
    return out;
}

// The rows of a picture in the opposite order.
std::vector<uint8_t> Flipped(const std::vector<uint8_t>& picture, int width) {
    std::vector<uint8_t> out;
    // The test comes before the decrement, so the unsigned row ends at 0 without wrapping.
    // Applying the function twice gives the picture back.
    for (size_t row = picture.size() / width; row-- > 0;)
        out.insert(out.end(), picture.begin() + row * width, picture.begin() + (row + 1) * width);
    return out;
}

// Takes the index as bits RRRGGGBB and spreads each field over 0 to 255, rounding down. Index 0x49
// is 010 010 01, which gives 2 * 255 / 7 = 72 for red and green and 1 * 255 / 3 = 85 for blue.
PALETTEENTRY DefaultEntry(int i) {
    return PALETTEENTRY{(BYTE)(((i >> 5) & 7) * 255 / 7), (BYTE)(((i >> 2) & 7) * 255 / 7),
                        (BYTE)((i & 3) * 255 / 3), 0};
}

bool SameEntry(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
}

// The count includes "." and ".." and the descriptor that opendir itself uses, so the number means
// something just in comparison with another call. Tests take it before and after a run of loads to
// find files left open.
int OpenFileCount() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        // Gives back the descriptor that the count itself opened; otherwise each call would raise
        // the next result by one.
        closedir(dir);
    }
    return count;
}

// Gives each test an open test display, a debug log in a file that can be read back, and one image
// that is replaced on demand.
class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_debugLog = std::fopen("debug.txt", "w");
        // If this fails the test body is skipped but TearDown still runs, which is why the log is
        // checked for null there.
        ASSERT_NE(g_debugLog, nullptr);
        ASSERT_EQ(OpenTestDisplay(), 1);
    }
    void TearDown() override {
        // The image goes before the display because it holds a surface of that display. It is
        // still null when the test made no image.
        DestroyImage(image_);
        CloseTestDisplay();
        if (g_debugLog) std::fclose(g_debugLog);
        // Cleared so that code running after this test does not write to a closed file.
        g_debugLog = nullptr;
    }
    std::string Log() {
        // The log is written through stdio, so lines may still sit in its buffer. The text
        // returned is everything since SetUp, not just what the last call added.
        std::fflush(g_debugLog);
        return ReadFile("debug.txt");
    }
    // An image whose two copies hold a known marker, so that untouched copies can be told apart.
    Image* MarkedImage(int width, int height) {
        // Each call replaces the previous image, so a pointer from an earlier call must not be
        // used afterwards.
        DestroyImage(image_);
        image_ = CreateImage(width, height);
        if (image_) FillImageRect(image_, 0x5A, nullptr);
        return image_;
    }

    TestDir dir_;
    Image* image_ = nullptr;
};

TEST_F(BitmapTest, RowsArriveUprightInTheSurfaceAndInFileOrderInTheBlock) {
    struct Case {
        int width, height, imageHeight;
    };
    // 130 pixels are read with a stride of 132; a shorter file fills the image's top rows.
    for (Case c : {Case{4, 2, 2}, Case{130, 3, 3}, Case{128, 290, 290}, Case{8, 3, 5}}) {
        Bmp bmp;
        bmp.width = c.width;
        bmp.height = c.height;
        // Neighbours in a row differ by 7 and successive rows by 13, modulo 250, so shifted,
        // swapped or upside-down rows do not match. Values run from 1 to 250.
        bmp.pixel = [](int x, int y) { return (uint8_t)(1 + (x * 7 + y * 13) % 250); };
        WriteFile("picture.bmp", Write(bmp));
        Image* image = MarkedImage(c.width, c.imageHeight);
        ASSERT_NE(image, nullptr);
        ASSERT_TRUE(LoadBitmapImage("picture.bmp", image)) << c.width << " by " << c.height;

        // The image's width is the padded one, so for 130 columns the comparison covers 132 bytes
        // per row, including the two 0xEE padding bytes.
        std::vector<uint8_t> picture = Upright(bmp, image->width);
        std::vector<uint8_t> surface = ReadSurface(image), block = ReadPixelBlock(image);
        size_t fileBytes = picture.size();
        EXPECT_EQ(std::vector<uint8_t>(surface.begin(), surface.begin() + fileBytes), picture) << c.width;
        // The block keeps the file's order, bottom row first, so the same picture is expected
        // turned over. For the 3-row file in a 5-row image this is the first 24 of 40 bytes.
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + fileBytes),
                  Flipped(picture, image->width));
        // Rows below the file's keep what they held.
        for (size_t i = fileBytes; i < surface.size(); ++i) ASSERT_EQ(surface[i], 0x5A);
        for (size_t i = fileBytes; i < block.size(); ++i) ASSERT_EQ(block[i], 0x5A);
    }
    EXPECT_EQ(Log(), "");
}

// Image editors write info headers of 108 or 124 bytes, and may leave a gap before the rows: the
// table follows biSize bytes of info header and the rows start at bfOffBits.
TEST_F(BitmapTest, LongerInfoHeadersAndAGapBeforeTheRowsReadTheRightBytes) {
    struct Case {
        uint32_t infoSize;
        int gap;
        uint32_t clrUsed;
    };
    // The tables start at 14 + biSize, which is 54, 122 or 138. With 4 colours behind a 124-byte
    // header the rows follow at 154, far before the place a full table would put them.
    for (Case c : {Case{40, 0, 0}, Case{108, 0, 0}, Case{124, 0, 4}, Case{124, 6, 0}, Case{40, 2, 16}}) {
        Bmp bmp;
        bmp.infoSize = c.infoSize;
        bmp.gap = c.gap;
        bmp.clrUsed = c.clrUsed;
        // The first four entries are the greys 0, 60, 120 and 180, so a table read from a wrong
        // offset gives other colours.
        bmp.colour = [](int i, uint8_t* bgr) { bgr[0] = bgr[1] = bgr[2] = (uint8_t)(i * 60); };
        WriteFile("picture.bmp", Write(bmp));
        std::string name = std::to_string(c.infoSize) + "-byte header, gap " + std::to_string(c.gap);
        ASSERT_NE(MarkedImage(4, 2), nullptr);
        ASSERT_TRUE(LoadBitmapImage("picture.bmp", image_)) << name;
        EXPECT_EQ(SurfaceDifferences(image_, Upright(bmp, 4)), "") << name;
        ASSERT_TRUE(LoadBitmapPalette("picture.bmp")) << name;
        int fromFile = c.clrUsed == 0 ? 256 : (int)c.clrUsed;
        for (int i = 0; i < 4; ++i) {
            BYTE grey = (BYTE)(i * 60);
            PALETTEENTRY expected = i < fromFile ? PALETTEENTRY{grey, grey, grey, 0} : DefaultEntry(i);
            EXPECT_TRUE(SameEntry(g_paletteTable[i], expected)) << name << ", entry " << i;
        }
    }
}

// biWidth starts at byte 18 and biHeight at byte 22, so bytes 20 and 24 are the lowest bytes of
// their upper halves. The pixel data stays at 8 bytes, and the file must load as the plain 4 by 2
// picture.
TEST_F(BitmapTest, OnlyTheLowHalvesOfWidthAndHeightCount) {
    Bmp bmp;
    Bytes bytes = Write(bmp);
    bytes[20] = 1;  // biWidth 0x10004
    bytes[24] = 2;  // biHeight 0x20002
    WriteFile("picture.bmp", bytes);
    ASSERT_NE(MarkedImage(4, 2), nullptr);
    ASSERT_TRUE(LoadBitmapImage("picture.bmp", image_));
    EXPECT_EQ(ReadSurface(image_), Upright(bmp, 4));
}

TEST_F(BitmapTest, PixelDataThatEndsEarlyLoadsWhatItHas) {
    Bmp bmp;
    bmp.height = 4;
    Bytes bytes = Write(bmp);
    bytes.resize(bytes.size() - 10);  // 6 of 16 pixel bytes: the bottom row and half the next
    WriteFile("short.bmp", bytes);
    ASSERT_NE(MarkedImage(4, 4), nullptr);
    ASSERT_TRUE(LoadBitmapImage("short.bmp", image_));
    std::vector<uint8_t> block(16, 0x5A), file = Flipped(Upright(bmp, 4), 4);
    // In file order this is the whole bottom row and two pixels of the next; the ten bytes that
    // were cut off keep the marker.
    std::copy(file.begin(), file.begin() + 6, block.begin());
    EXPECT_EQ(ReadPixelBlock(image_), block);
    // The header's height decides where rows land, not the amount of data. Surface rows 0 and 1
    // keep the marker, row 2 has two new pixels and row 3 is complete.
    EXPECT_EQ(ReadSurface(image_), Flipped(block, 4));
}

// A file that must be refused by the image loader, with the image left as it was.
struct Refusal {
    const char* name;
    std::function<Bytes()> file;
    bool paletteRefuses;  // the palette loader refuses it too
};

// Starts from the valid default, so a refusal can be put down to the fields that the change sets.
Bytes WithBmp(const std::function<void(Bmp&)>& change) {
    Bmp bmp;
    change(bmp);
    return Write(bmp);
}

Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Shared by the image and palette tests. The sizes count from the default 1086-byte file: rows at
// 54 + 1024 + 9 = 1087 begin past its end, and a cut at 54 + 4 * 255 + 2 leaves half of the last
// table entry. Entries marked false have a sound header and table and fail on row position or
// picture size, which the palette loader does not judge.
const std::vector<Refusal>& Refusals() {
    static const std::vector<Refusal> refusals = {
        {"no signature", [] { return WithBmp([](Bmp& b) { b.signature[0] = 'M', b.signature[1] = 'B'; }); },
         true},
        {"half a signature", [] { return WithBmp([](Bmp& b) { b.signature[1] = 'N'; }); }, true},
        {"4 bits", [] { return WithBmp([](Bmp& b) { b.bitCount = 4, b.clrUsed = 16; }); }, true},
        {"24 bits", [] { return WithBmp([](Bmp& b) { b.bitCount = 24, b.tableEntries = 0; }); }, true},
        {"257 colours", [] { return WithBmp([](Bmp& b) { b.clrUsed = 257; }); }, true},
        {"4 billion colours",
         [] { return WithBmp([](Bmp& b) { b.clrUsed = 0xFFFFFFFF, b.tableEntries = 4; }); }, true},
        {"empty file", [] { return Bytes(); }, true},
        {"cut in the file header", [] { return Cut(WithBmp([](Bmp&) {}), 10); }, true},
        {"cut in the info header", [] { return Cut(WithBmp([](Bmp&) {}), 53); }, true},
        {"cut in the colour table", [] { return Cut(WithBmp([](Bmp&) {}), 54 + 4 * 255 + 2); }, true},
        {"cut in a short colour table",
         [] { return Cut(WithBmp([](Bmp& b) { b.clrUsed = 16; }), 54 + 4 * 15); }, true},
        {"info header of 12 bytes", [] { return WithBmp([](Bmp& b) { b.infoSize = 12; }); }, true},
        {"info header longer than the file", [] { return WithBmp([](Bmp& b) { b.infoSize = 0x7FFFFFF0; }); },
         true},
        {"run-length rows", [] { return WithBmp([](Bmp& b) { b.compression = 1; }); }, true},
        {"bit fields", [] { return WithBmp([](Bmp& b) { b.compression = 3; }); }, true},
        {"rows past the end of the file", [] { return WithBmp([](Bmp& b) { b.offBits = 54 + 1024 + 9; }); },
         false},
        {"rows far past the file", [] { return WithBmp([](Bmp& b) { b.offBits = 0xFFFFFFFF; }); }, false},
        {"rows inside the file header", [] { return WithBmp([](Bmp& b) { b.offBits = 0; }); }, false},
        {"rows inside the info header", [] { return WithBmp([](Bmp& b) { b.offBits = 53; }); }, false},
        {"rows padded to 8", [] { return WithBmp([](Bmp& b) { b.width = 5; }); }, false},
        {"wider rows", [] { return WithBmp([](Bmp& b) { b.width = 8; }); }, false},
        {"more rows", [] { return WithBmp([](Bmp& b) { b.height = 4; }); }, false},
        {"no rows", [] { return WithBmp([](Bmp& b) { b.height = 0; }); }, false},
        {"top-down rows", [] { return WithBmp([](Bmp& b) { b.height = -2; }); }, false},
        {"no columns", [] { return WithBmp([](Bmp& b) { b.width = 0; }); }, false},
        {"negative width", [] { return WithBmp([](Bmp& b) { b.width = -6; }); }, false},
        {"negative width as long as a row", [] { return WithBmp([](Bmp& b) { b.width = -4; }); }, false},
    };
    return refusals;
}

TEST_F(BitmapTest, FilesThatDoNotFitTheImageAreRefusedAndTheImageKept) {
    // The image is 4 by 3; the fixture's default 4 by 2 fits it, so only the change is refused.
    int files = OpenFileCount();
    for (const Refusal& r : Refusals()) {
        WriteFile("bad.bmp", r.file());
        ASSERT_NE(MarkedImage(4, 3), nullptr);
        // Counted after the image is marked, so the comparison covers the loader's calls alone. An
        // equal count shows that the file was refused before the surface was touched.
        int locks = TestCallCount("IDirectDrawSurface::Lock");
        EXPECT_FALSE(LoadBitmapImage("bad.bmp", image_)) << r.name;
        EXPECT_EQ(TestCallCount("IDirectDrawSurface::Lock"), locks) << r.name;
        EXPECT_EQ(ReadPixelBlock(image_), std::vector<uint8_t>(4 * 3, 0x5A)) << r.name;
        EXPECT_EQ(ReadSurface(image_), std::vector<uint8_t>(4 * 3, 0x5A)) << r.name;
    }
    EXPECT_FALSE(LoadBitmapImage("missing.bmp", image_));
    // One check for all the refusals above: each way out of the loader has to close its file.
    EXPECT_EQ(OpenFileCount(), files);
}

// A FIFO or a device in place of a picture is refused by both loaders like a missing file, and
// finding that out never blocks (a hang is ended by the alarm).
TEST_F(BitmapTest, PicturesThatAreNoRegularFilesAreRefusedWithoutBlocking) {
    // Opening a FIFO for reading normally waits until a writer appears, and none does here.
    ASSERT_EQ(mkfifo("pipe.bmp", 0600), 0);
    // The device is reached through a link and would deliver zeros without end.
    ASSERT_EQ(symlink("/dev/zero", "zero.bmp"), 0);
    ASSERT_EQ(mkdir("folder.bmp", 0700), 0);
    ASSERT_NE(MarkedImage(4, 2), nullptr);
    int files = OpenFileCount();
    // SIGALRM is not handled here, so after ten seconds it ends the whole test program, not just
    // this test.
    alarm(10);
    for (const char* name : {"pipe.bmp", "zero.bmp", "folder.bmp"}) {
        EXPECT_FALSE(LoadBitmapImage(name, image_)) << name;
        EXPECT_FALSE(LoadBitmapPalette(name)) << name;
    }
    // Cancels the pending alarm, which would otherwise strike during a later test.
    alarm(0);
    EXPECT_EQ(ReadPixelBlock(image_), std::vector<uint8_t>(4 * 2, 0x5A));
    EXPECT_EQ(OpenFileCount(), files);
    // A link to a regular file is that file.
    WriteFile("real.bmp", Write(Bmp()));
    ASSERT_EQ(symlink("real.bmp", "link.bmp"), 0);
    EXPECT_TRUE(LoadBitmapImage("link.bmp", image_));
}

TEST_F(BitmapTest, ThePaletteLoaderRefusesBadHeadersAndKeepsTheDefaultPalette) {
    int files = OpenFileCount();
    for (const Refusal& r : Refusals()) {
        WriteFile("bad.bmp", r.file());
        // Puts in values that are not the default, so the default entries checked below must have
        // been written by this load and not left over from the one before.
        for (PALETTEENTRY& entry : g_paletteTable) entry = PALETTEENTRY{1, 2, 3, 0};
        EXPECT_EQ(LoadBitmapPalette("bad.bmp"), !r.paletteRefuses) << r.name;
        // These files load successfully, so the table now holds the file's colours and not the
        // default ones.
        if (!r.paletteRefuses) continue;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(SameEntry(g_paletteTable[i], DefaultEntry(i))) << r.name << " " << i;
    }
    EXPECT_EQ(OpenFileCount(), files);
}

TEST_F(BitmapTest, AMissingPaletteFileLeavesTheDefaultPaletteAndNoPaletteObject) {
    EXPECT_FALSE(LoadBitmapPalette("missing.bmp"));
    EXPECT_EQ(g_palette, nullptr);
    EXPECT_EQ(TestCallCount("IDirectDraw2::CreatePalette"), 0);
    // Index bits RRRGGGBB.
    const int levels8[] = {0, 36, 72, 109, 145, 182, 218, 255}, levels4[] = {0, 85, 170, 255};
    // Shifting by 5 or 2 puts k in the red or green field alone, so all eight levels of each are
    // covered.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(g_paletteTable[k << 5].peRed, levels8[k]);
        EXPECT_EQ(g_paletteTable[k << 2].peGreen, levels8[k]);
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(g_paletteTable[k].peBlue, levels4[k]);
    // 224 is binary 111 000 00, full red with no green or blue, so the match is exact.
    EXPECT_EQ(FindNearestColour(255, 0, 0), 224);
    EXPECT_EQ(FindNearestColour(0, 0, 0), 0);
    EXPECT_EQ(FindNearestColour(255, 255, 255), 255);
    BYTE r = 0, g = 0, b = 0;
    GetPaletteColour(0x49, &r, &g, &b);
    EXPECT_EQ((int)r, 72);
    EXPECT_EQ((int)g, 72);
    EXPECT_EQ((int)b, 85);
}

TEST_F(BitmapTest, TheColourTableBecomesTheScreenPalette) {
    struct Case {
        uint32_t clrUsed;
        int fromFile;
    };
    // A count of 0 stands for the full 256. With a count of 1 just entry 0 comes from the file and
    // the other 255 are the default ones.
    for (Case c : {Case{0, 256}, Case{16, 16}, Case{256, 256}, Case{1, 1}}) {
        Bmp bmp;
        bmp.clrUsed = c.clrUsed;
        WriteFile("palette.bmp", Write(bmp));
        ASSERT_TRUE(LoadBitmapPalette("palette.bmp")) << c.clrUsed;
        for (int i = 0; i < 256; ++i) {
            uint8_t bgr[3];
            bmp.colour(i, bgr);
            // The file stores blue, green, red, while a palette entry starts with red, hence the
            // reversed indices.
            PALETTEENTRY expected =
                i < c.fromFile ? PALETTEENTRY{bgr[2], bgr[1], bgr[0], 0} : DefaultEntry(i);
            ASSERT_TRUE(SameEntry(g_paletteTable[i], expected)) << c.clrUsed << ", entry " << i;
        }
    }
    // Each load made a new palette object; the one it replaced is released.
    EXPECT_NE(g_palette, nullptr);
    // Four loads have run by now, so a loader that kept its old palettes would leave four.
    EXPECT_EQ(PlatformLiveObjects().palettes, 1);

    // The screen shows it.
    g_backImage = CreateImage(640, 480);
    ASSERT_NE(g_backImage, nullptr);
    PresentFrame();
    ASSERT_EQ(TestFrames().size(), 1u);
    // All but entries 0 and 255, which the display keeps black and white for a palette made
    // without DDPCAPS_ALLOW256.
    for (int i = 1; i < 255; ++i) ASSERT_TRUE(SameEntry(TestFrames()[0].palette[i], g_paletteTable[i])) << i;
    EXPECT_TRUE(SameEntry(TestFrames()[0].palette[0], PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_TRUE(SameEntry(TestFrames()[0].palette[255], PALETTEENTRY{255, 255, 255, 0}));
    DestroyImage(g_backImage);
    // The global is cleared along with the image so that the shutdown below does not find a freed
    // one.
    g_backImage = nullptr;

    // Shutting the display down releases the palette with the device.
    ShutdownDisplay(kShutdownQuietly);
    EXPECT_EQ(g_palette, nullptr);
    EXPECT_EQ(PlatformLiveObjects().palettes, 0);
}

TEST_F(BitmapTest, ABlackPaletteReplacesTheLoadedOneAndMatchesEverythingToZero) {
    WriteFile("palette.bmp", Write(Bmp()));
    ASSERT_TRUE(LoadBitmapPalette("palette.bmp"));
    // Kept for comparing addresses only: once the black palette is in place this object has been
    // released.
    IDirectDrawPalette* loaded = g_palette;
    SetBlackPalette();
    EXPECT_NE(g_palette, loaded);
    EXPECT_EQ(PlatformLiveObjects().palettes, 1);
    for (const PALETTEENTRY& entry : g_paletteTable) ASSERT_TRUE(SameEntry(entry, PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_EQ(FindNearestColour(0, 0, 0), 0);
    // All 256 entries are equally far from any colour, so the tie goes to index 0.
    EXPECT_EQ(FindNearestColour(255, 255, 255), 0);
    EXPECT_EQ(FindNearestColour(12, 200, 99), 0);
}

TEST_F(BitmapTest, NearestColourTiesGoToTheLowerIndex) {
    Bmp bmp;
    bmp.colour = [](int i, uint8_t* bgr) {
        // Entries 9 and 40 are both (10, 20, 30) and all the others are (250, 250, 250).
        bool twin = i == 9 || i == 40;
        bgr[0] = twin ? 30 : 250, bgr[1] = twin ? 20 : 250, bgr[2] = twin ? 10 : 250;
    };
    WriteFile("palette.bmp", Write(bmp));
    ASSERT_TRUE(LoadBitmapPalette("palette.bmp"));
    EXPECT_EQ(FindNearestColour(10, 20, 30), 9);
    // Not an exact match: both twins are at squared distance 1 + 4 + 1 = 6, and the lower index
    // wins.
    EXPECT_EQ(FindNearestColour(11, 22, 29), 9);
    EXPECT_EQ(FindNearestColour(250, 250, 250), 0);
    // Each of the light entries is at 3 * 25 = 75, so the first of them is returned.
    EXPECT_EQ(FindNearestColour(255, 255, 255), 0);
}

TEST_F(BitmapTest, ALostSurfaceIsLoggedRestoredAndLoaded) {
    Bmp bmp;
    WriteFile("picture.bmp", Write(bmp));
    ASSERT_NE(MarkedImage(4, 2), nullptr);
    // The surface is lost after marking, so the loader is the first to meet the loss.
    PlatformSetSurfaceLost(image_->surface);
    ASSERT_TRUE(LoadBitmapImage("picture.bmp", image_));
    EXPECT_EQ(Log(), "DDERR_SURFACELOST.\n");
    // The file covers the whole image, so every pixel is rewritten and nothing depends on what the
    // restored surface held.
    EXPECT_EQ(ReadSurface(image_), Upright(bmp, 4));
}

TEST_F(BitmapTest, ASurfaceThatCannotBeLockedGivesFalseWithTheBlockFilled) {
    struct Case {
        const char* name;
        bool lose;
        const char* failingCall;
        HRESULT code;
        const char* log;
    };
    const Case cases[] = {
        {"restore fails", true, "IDirectDrawSurface::Restore", DDERR_GENERIC, "DDERR_SURFACELOST.\n"},
        {"busy", false, "IDirectDrawSurface::Lock", DDERR_SURFACEBUSY, "DDERR_SURFACEBUSY.\n"},
        {"still drawing", false, "IDirectDrawSurface::Lock", DDERR_WASSTILLDRAWING,
         " No Recognized Error.\n"},
    };
    Bmp bmp;
    WriteFile("picture.bmp", Write(bmp));
    for (const Case& c : cases) {
        ASSERT_NE(MarkedImage(4, 2), nullptr);
        // The log builds up over the cases, so each one is compared with what was there before it.
        std::string before = Log();
        if (c.lose) PlatformSetSurfaceLost(image_->surface);
        // Set after MarkedImage, which needs a working surface to create and fill the image.
        TestFailCall(c.failingCall, c.code);
        EXPECT_FALSE(LoadBitmapImage("picture.bmp", image_)) << c.name;
        EXPECT_EQ(Log(), before + c.log) << c.name;
        // Unlike a refused file, this one is valid: its rows are already in the block when the
        // surface step fails, so false does not mean that the image is unchanged.
        EXPECT_EQ(ReadPixelBlock(image_), Flipped(Upright(bmp, 4), 4)) << c.name;
        // The surface is compared just in the cases where it was not lost, since a lost one that
        // was not restored has no dependable contents.
        if (!c.lose) {
            EXPECT_EQ(ReadSurface(image_), std::vector<uint8_t>(8, 0x5A)) << c.name;
        }
    }
}

}  // namespace
