// display_test.cpp -- the display device (start-up and its failures, shut-down, the failure box,
// presenting, the result-code log lines) and images (sizes, both copies, fills, lost surfaces).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "display/device_internal.h"
#include "display/image.h"
#include "draw/sprite.h"
#include "platform/hosts/testing/testhost.h"
#include "sound/sounds.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/names.h"

namespace {

// A fresh directory with debug.txt open as the log; the display is opened by each test.
class DisplayTest : public ::testing::Test {
protected:
    // Opening with "w" empties debug.txt, which lets the tests compare the whole log and not just
    // its tail. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        g_debugLog = std::fopen("debug.txt", "w");
        ASSERT_NE(g_debugLog, nullptr);
    }
    // The display goes first, so the log is still open while it shuts down.
    void TearDown() override {
        CloseTestDisplay();
        CloseLog();
    }
    // Clearing the pointer makes a second call harmless: LogLinesNeedAnOpenLog closes the log
    // itself, and TearDown then calls this again.
    void CloseLog() {
        if (g_debugLog) std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }
    // What the log holds so far.
    std::string Log() {
        // The text may still sit in the stream's buffer, and ReadFile goes to the file by name, so
        // without the flush the newest lines could be missing.
        if (g_debugLog) std::fflush(g_debugLog);
        return ReadFile("debug.txt");
    }
    // The globals that must be null after a failed start as well as after a shut-down. These are
    // EXPECTs, so one leftover pointer does not hide another.
    static void ExpectNoDevice() {
        EXPECT_EQ(g_directDraw, nullptr);
        EXPECT_EQ(g_primarySurface, nullptr);
        EXPECT_EQ(g_backBuffer, nullptr);
        EXPECT_EQ(g_palette, nullptr);
    }
    // Counts objects instead of looking at pointers: a global set to null without a release would
    // pass ExpectNoDevice and be caught here.
    static void ExpectNoDisplayObjects() {
        PlatformLiveCounts live = PlatformLiveObjects();
        EXPECT_EQ(live.directDraws, 0);
        EXPECT_EQ(live.surfaces, 0);
        EXPECT_EQ(live.palettes, 0);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the log is opened and
    // closed within its lifetime.
    TestDir dir_;
};

// A cursor count below zero means hidden, as with ShowCursor. Start-up makes no palette, so
// g_palette is still null on success.
TEST_F(DisplayTest, StartsExclusiveWithAFlippingChainAndHidesTheCursor) {
    ASSERT_EQ(OpenTestDisplay(), 1);
    EXPECT_NE(g_directDraw, nullptr);
    EXPECT_NE(g_primarySurface, nullptr);
    EXPECT_NE(g_backBuffer, nullptr);
    EXPECT_EQ(g_palette, nullptr);
    EXPECT_LT(PlatformCursorCount(), 0);
    EXPECT_TRUE(TestBoxes().empty());
    EXPECT_EQ(PlatformLiveObjects().directDraws, 1);
}

// One start-up step that is made to fail, with the box title expected for it.
struct StartFailure {
    const char* call;
    const char* title;
    const char* nextCall;  // the step after it, which must not run
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of
// StartFailure. Without it a failing case would be printed as raw bytes.
void PrintTo(const StartFailure& step, std::ostream* os) {
    *os << step.call;
}

class DisplayStartFailure : public DisplayTest, public ::testing::WithParamInterface<StartFailure> {};

// Fails one step and checks that start-up stops there and undoes the earlier ones. When
// SetCooperativeLevel fails, for instance, the DirectDraw object already exists and must be
// released, the cursor must be showing again, and SetDisplayMode must have been called zero times.
TEST_P(DisplayStartFailure, ShowsOneBoxAndLeavesNothingBehind) {
    const StartFailure& step = GetParam();
    TestFailCall(step.call, DDERR_GENERIC);
    EXPECT_EQ(OpenTestDisplay(), 0);
    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, step.title);
    EXPECT_EQ(TestBoxes()[0].type, 0u);
    EXPECT_TRUE(TestBoxes()[0].hadFocusOwner);
    EXPECT_STREQ(g_errorCaption, step.title);
    ExpectNoDevice();
    EXPECT_GE(PlatformCursorCount(), 0);
    ExpectNoDisplayObjects();
    EXPECT_EQ(TestCallCount(step.nextCall), 0);
}

// The rows follow the order of start-up: each nextCall is the call of the row below, and the last
// row names SetColorKey. A new step needs its own row and a changed nextCall in the row before it.
// The first two steps share one title.
INSTANTIATE_TEST_SUITE_P(
    EachStep, DisplayStartFailure,
    ::testing::Values(StartFailure{"DirectDrawCreate", "Couldn't Create DirectDraw!",
                                   "IDirectDraw::QueryInterface"},
                      StartFailure{"IDirectDraw::QueryInterface", "Couldn't Create DirectDraw!",
                                   "IDirectDraw2::SetCooperativeLevel"},
                      StartFailure{"IDirectDraw2::SetCooperativeLevel", "Couldn't Set Cooperative!",
                                   "IDirectDraw2::SetDisplayMode"},
                      StartFailure{"IDirectDraw2::SetDisplayMode", "Couldn't Set Display Mode!",
                                   "IDirectDraw2::CreateSurface"},
                      StartFailure{"IDirectDraw2::CreateSurface", "Couldn't Create Front Buffer!",
                                   "IDirectDrawSurface::GetAttachedSurface"},
                      StartFailure{"IDirectDrawSurface::GetAttachedSurface", "Couldn't Attach Back Buffer!",
                                   "IDirectDrawSurface::SetColorKey"}),
    NamedBy(&StartFailure::call));

TEST_F(DisplayTest, QuietShutdownReleasesEverythingTheSoundBankToo) {
    WriteFile("tone.wav", MakeToneWav(22050, 100));
    WriteFile("sounds.txt", std::string("tone.wav\n"));
    ASSERT_EQ(OpenTestDisplay(), 1);
    ASSERT_TRUE(OpenSounds("sounds.txt"));
    // Proves that a sound object exists before the shut-down; otherwise the zero counts below
    // could pass without anything having been released.
    ASSERT_EQ(PlatformLiveObjects().directSounds, 1);

    EXPECT_EQ(ShutdownDisplay(kShutdownQuietly), 0);
    EXPECT_EQ(g_sounds, nullptr);
    ExpectNoDevice();
    ExpectNoDisplayObjects();
    EXPECT_EQ(PlatformLiveObjects().directSounds, 0);
    EXPECT_EQ(PlatformLiveObjects().soundBuffers, 0);
    EXPECT_GE(PlatformCursorCount(), 0);
    EXPECT_TRUE(TestBoxes().empty());

    // A second call finds nothing to release; with a code below 255 it shows the box again.
    EXPECT_EQ(ShutdownDisplay(kShutdownQuietly), 0);
    EXPECT_TRUE(TestBoxes().empty());
    ShutdownDisplay(kErrorSetDisplayMode);
    ShutdownDisplay(kErrorSetDisplayMode);
    // Two boxes in total: both come from the calls with kErrorSetDisplayMode, none from the two
    // quiet ones.
    ASSERT_EQ(TestBoxes().size(), 2u);
    EXPECT_EQ(TestBoxes()[1].title, "Couldn't Set Display Mode!");
    ExpectNoDevice();
}

TEST_F(DisplayTest, EveryCodeSetsItsCaptionOrKeepsThePreviousOne) {
    struct Case {
        int code;
        const char* title;  // null: the previous caption stays
    };
    // Codes 10 and 11 lie among the captioned ones but set no caption. The last four rows lie just
    // outside 1 to 17, or at 254, the highest code that still shows a box.
    const Case cases[] = {
        {1, "Couldn't Load Sprites!"},
        {2, "Couldn't Create DirectDraw!"},
        {3, "Couldn't Set Cooperative!"},
        {4, "Couldn't Set Display Mode!"},
        {5, "Couldn't Create Front Buffer!"},
        {6, "Couldn't Attach Back Buffer!"},
        {7, "Couldn't Load Bitmap!"},
        {8, "Couldn't Load Palette!"},
        {9, "Couldn't Create Bitmap Surface!"},
        {10, nullptr},
        {11, nullptr},
        {12, "Couldn't Blit To Back Buffer!"},
        {13, "Couldn't Flip Buffers!"},
        {14, "Couldn't init DirectSound"},
        {15, "Couldn't init DirectSound Cooperative level!"},
        {16, "Couldn't open sound list!"},
        {17, "Couldn't open WAV file!"},
        {0, nullptr},
        {-1, nullptr},
        {18, nullptr},
        {254, nullptr},
    };
    // TestBoxes keeps growing through the loop, so the expected size rises by one per case.
    size_t boxes = 0;
    for (const Case& c : cases) {
        // Reset for each case, so a kept caption can be told from one left by the case before:
        // code 10 would otherwise inherit the bitmap surface caption of code 9.
        std::strcpy(g_errorCaption, "earlier failure");
        EXPECT_EQ(ShutdownDisplay(c.code), 0);
        ASSERT_EQ(TestBoxes().size(), ++boxes) << "code " << c.code;
        EXPECT_EQ(TestBoxes().back().text, "Game Failed.");
        EXPECT_EQ(TestBoxes().back().title, c.title ? c.title : "earlier failure") << "code " << c.code;
    }
    // 255 and above: no box, caption kept.
    for (int code : {255, 256}) {
        ShutdownDisplay(code);
        EXPECT_EQ(TestBoxes().size(), boxes);
        EXPECT_STREQ(g_errorCaption, "earlier failure");
    }
}

// Code 10 sets no caption, so the title is whatever g_errorCaption holds. The empty title expected
// here depends on no earlier failure having left text in it.
TEST_F(DisplayTest, CodeTenAsTheFirstFailureShowsAnEmptyTitle) {
    ShutdownDisplay(10);
    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].title, "");
}

// Tries presenting before any start, after a failed start, with a device but no frame image, and
// after a shut-down. PresentIfReady returns nothing to check, so the frame and flip counts at the
// end speak for it.
TEST_F(DisplayTest, PresentingNeedsADeviceAndAFrameImage) {
    PresentIfReady();
    EXPECT_EQ(PresentFrame(), DDERR_GENERIC);
    TestFailCall("IDirectDraw2::SetDisplayMode", DDERR_GENERIC);
    EXPECT_EQ(OpenTestDisplay(), 0);
    PresentIfReady();
    EXPECT_EQ(PresentFrame(), DDERR_GENERIC);
    CloseTestDisplay();

    ASSERT_EQ(OpenTestDisplay(), 1);
    g_backImage = nullptr;
    EXPECT_EQ(PresentFrame(), DDERR_GENERIC);
    PresentIfReady();
    ShutdownDisplay(kShutdownQuietly);
    PresentIfReady();
    EXPECT_TRUE(TestFrames().empty());
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::Flip"), 0);
}

TEST_F(DisplayTest, PresentCopiesTheFrameImageWholeAndFlips) {
    ASSERT_EQ(OpenTestDisplay(), 1);
    // Has to follow the start, since CreateImage returns null without a device.
    g_backImage = CreateImage(640, 480);
    ASSERT_NE(g_backImage, nullptr);
    // A ClipRect lists left, right, top, bottom, all inclusive: this is the 10 by 10 block in the
    // bottom right corner, which a copy ending one row or column early would spoil.
    ClipRect corner = {630, 639, 470, 479};
    // Index 0 is the primary's colour key, yet presenting is a plain copy that keeps it.
    ClipRect top = {0, 9, 0, 0};
    // The whole image is filled first, as it would wipe out the two smaller fills if it came
    // later.
    FillImageRect(g_backImage, 3, nullptr);
    FillImageRect(g_backImage, 0, &top);
    FillImageRect(g_backImage, 7, &corner);

    EXPECT_EQ(PresentFrame(), DD_OK);
    PresentIfReady();
    // One frame from PresentFrame and one from PresentIfReady, each made with a single BltFast.
    ASSERT_EQ(TestFrames().size(), 2u);
    for (const TestFrame& frame : TestFrames()) {
        ASSERT_EQ(frame.width, 640);
        ASSERT_EQ(frame.height, 480);
        EXPECT_EQ(frame.pixels, ReadSurface(g_backImage));
    }
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::BltFast"), 2);
    // The global outlives this test, so it must not keep pointing at a destroyed image.
    DestroyImage(g_backImage);
    g_backImage = nullptr;
}

TEST_F(DisplayTest, LogLinesNameTheResultCodes) {
    struct Case {
        HRESULT result;
        const char* line;
    };
    // The codes are written as numbers, so the names in the log are checked against the values
    // themselves. DirectDraw's own codes are 0x88760000 plus a small number: 0x1C2 is 450,
    // DDERR_SURFACELOST. The last four rows, DD_OK among them, get the fallback line.
    const Case cases[] = {
        {(HRESULT)0x80004001u, "DDERR_UNSUPPORTED.\n"},    {(HRESULT)0x80004005u, "DDERR_GENERIC.\n"},
        {(HRESULT)0x80070057u, "DDERR_INVALIDPARAMS.\n"},  {(HRESULT)0x8876006Eu, "DDERR_INVALIDCLIPLIST.\n"},
        {(HRESULT)0x88760082u, "DDERR_INVALIDOBJECT.\n"},  {(HRESULT)0x88760096u, "DDERR_INVALIDRECT.\n"},
        {(HRESULT)0x887600B4u, "DDERR_NOALPHAHW.\n"},      {(HRESULT)0x887600CDu, "DDERR_NOCLIPLIST.\n"},
        {(HRESULT)0x887600FAu, "DDERR_NOMIRRORHW.\n"},     {(HRESULT)0x88760118u, "DDERR_NORASTEROPHW.\n"},
        {(HRESULT)0x88760122u, "DDERR_NOROTATIONHW.\n"},   {(HRESULT)0x88760136u, "DDERR_NOSTRETCHHW.\n"},
        {(HRESULT)0x88760154u, "DDERR_NOZBUFFERHW.\n"},    {(HRESULT)0x887601AEu, "DDERR_SURFACEBUSY.\n"},
        {(HRESULT)0x887601C2u, "DDERR_SURFACELOST.\n"},    {(HRESULT)0x8876023Fu, "DDERR_NOBLTHW.\n"},
        {(HRESULT)0x88760240u, "DDERR_NODDROPSHW.\n"},     {DD_OK, " No Recognized Error.\n"},
        {(HRESULT)0x8876021Cu, " No Recognized Error.\n"},  // DDERR_WASSTILLDRAWING
        {(HRESULT)0x887600FFu, " No Recognized Error.\n"},  // DDERR_NOTFOUND
        {(HRESULT)0x8007000Eu, " No Recognized Error.\n"},  // DDERR_OUTOFMEMORY
    };
    for (const Case& c : cases) {
        // The log grows from case to case; comparing with the earlier text plus one line also
        // shows that nothing else was written.
        std::string before = Log();
        LogDisplayError(c.result);
        EXPECT_EQ(Log(), before + c.line) << std::hex << c.result;
    }
}

// With g_debugLog null the call must do nothing. The file exists, emptied by SetUp, and has to
// stay empty.
TEST_F(DisplayTest, LogLinesNeedAnOpenLog) {
    CloseLog();
    LogDisplayError(DDERR_SURFACELOST);
    EXPECT_EQ(ReadFile("debug.txt"), "");
}

// ---- images -----------------------------------------------------------------------------------

class ImageTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        ASSERT_EQ(OpenTestDisplay(), 1);
    }
    // The image is destroyed while the display is still open. Tests that never set image_ pass
    // null, which DestroyImage accepts.
    void TearDown() override {
        DestroyImage(image_);
        DisplayTest::TearDown();
    }
    // TearDown destroys whatever this holds, so a test that destroys the image itself must set it
    // back to null.
    Image* image_ = nullptr;
};

// Widths go up to the next multiple of four, so 130 becomes 132 and 128 stays; heights are kept.
// Rows are spaced by the rounded width: in the 132 wide image, row 2 starts at pixel 264.
TEST_F(ImageTest, WidthIsRaisedToAMultipleOfFourAndBothCopiesStartAtZero) {
    struct Case {
        int width, height, rounded;
    };
    for (Case c : {Case{1, 1, 4}, Case{2, 3, 4}, Case{128, 290, 128}, Case{130, 10, 132}, Case{639, 5, 640},
                   Case{640, 480, 640}}) {
        int blits = TestCallCount("IDirectDrawSurface::Blt");
        Image* image = CreateImage(c.width, c.height);
        ASSERT_NE(image, nullptr) << c.width;
        EXPECT_EQ(image->width, c.rounded);
        EXPECT_EQ(image->height, c.height);
        for (int i = 0; i < c.height; ++i) ASSERT_EQ(image->rows[i], image->pixels + (size_t)i * c.rounded);
        // The pixel block comes from the heap; the surface is cleared by one colour fill.
        std::vector<uint8_t> zero((size_t)c.rounded * c.height, 0);
        EXPECT_EQ(ReadPixelBlock(image), zero);
        EXPECT_EQ(ReadSurface(image), zero);
        EXPECT_EQ(TestCallCount("IDirectDrawSurface::Blt"), blits + 1);
        DestroyImage(image);
    }
    EXPECT_EQ(PlatformLiveObjects().surfaces, 2);  // only the flipping chain is left
}

// The source row is 0 0 0 0 5 5 5 5 and the target is all 9. The keyed copy skips index 0, so the
// left four pixels stay 9 and the right four become 5.
TEST_F(ImageTest, NewSurfacesAreKeyedOnIndexZero) {
    image_ = CreateImage(8, 1);
    Image* target = CreateImage(8, 1);
    ASSERT_NE(target, nullptr);
    FillImageRect(target, 9, nullptr);
    ClipRect right = {4, 7, 0, 0};
    FillImageRect(image_, 5, &right);
    // A source-keyed copy is refused by surfaces that have no key.
    ASSERT_EQ(
        target->surface->BltFast(0, 0, image_->surface, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
        DD_OK);
    EXPECT_EQ(ReadSurface(target), (std::vector<uint8_t>{9, 9, 9, 9, 5, 5, 5, 5}));
    DestroyImage(target);
}

TEST_F(ImageTest, SizesBelowOneOrNoDeviceMakeNoImageAndTouchNothing) {
    for (auto size : {std::pair<int, int>{0, 1}, {1, 0}, {-4, 10}, {10, -1}, {0, 0}}) {
        EXPECT_EQ(CreateImage(size.first, size.second), nullptr) << size.first << " by " << size.second;
    }
    EXPECT_EQ(TestCallCount("IDirectDraw2::CreateSurface"), 1);  // the flipping chain's
    EXPECT_NE(g_directDraw, nullptr);
    ShutdownDisplay(kShutdownQuietly);
    // The size is valid this time; only the missing device makes it fail, again without a box.
    EXPECT_EQ(CreateImage(16, 16), nullptr);
    EXPECT_TRUE(TestBoxes().empty());
}

// Unlike a bad size, a failed surface is fatal: CreateImage itself shuts the display down before
// it returns null. The failure is set after SetUp, so it does not hit the flipping chain's own
// CreateSurface.
TEST_F(ImageTest, ASurfaceThatCannotBeMadeShutsTheDisplayDown) {
    TestFailCall("IDirectDraw2::CreateSurface", DDERR_OUTOFMEMORY);
    EXPECT_EQ(CreateImage(64, 64), nullptr);
    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Create Bitmap Surface!");
    ExpectNoDevice();
    ExpectNoDisplayObjects();
}

// An image's surface stays usable after the device is gone, and it counts as a live object until
// DestroyImage. That is why the object count is checked only after the destroy.
TEST_F(ImageTest, ImagesOutliveAFailureShutdownAndAreStillDestroyedSafely) {
    image_ = CreateImage(32, 8);
    ASSERT_NE(image_, nullptr);
    ShutdownDisplay(kErrorSetCooperative);
    FillImageRect(image_, 4, nullptr);
    EXPECT_EQ(ReadSurface(image_), std::vector<uint8_t>(32 * 8, 4));
    DestroyImage(image_);
    image_ = nullptr;
    ExpectNoDisplayObjects();
    DestroyImage(nullptr);
}

// FillImageRect cases, on unpadded and on padded surfaces.
struct FillCase {
    // When hasClip is false a null clip is passed and clip is ignored. Both rectangles use the
    // rounded width, so columns run from 0 to 11.
    const char* name;
    bool hasClip;
    ClipRect clip;
    ClipRect filled;  // inclusive; right < left when nothing changes
};

class ImageFill : public ImageTest, public ::testing::WithParamInterface<int> {};

TEST_P(ImageFill, ChangesExactlyTheClippedPixelsInBothCopies) {
    // Set before any image is made, so that the surfaces get the padding. With padded rows, a fill
    // that stepped by width instead of pitch would land on the wrong pixels.
    TestSetPitchPadding(GetParam());
    // The clip {-3, 2, 4, 100} is cut to columns 0 to 2 and rows 4 to 5, six pixels. Columns 10
    // and 11 exist only because 10 was rounded up to 12, yet they can be filled like the others.
    const FillCase cases[] = {
        {"no clip", false, {}, {0, 11, 0, 5}},
        {"clip around the image", true, {-5, 1000, -5, 1000}, {0, 11, 0, 5}},
        {"four pixels of row 1", true, {2, 5, 1, 1}, {2, 5, 1, 1}},
        {"cut at the left and the bottom", true, {-3, 2, 4, 100}, {0, 2, 4, 5}},
        {"the extra columns", true, {10, 11, 0, 5}, {10, 11, 0, 5}},
        {"right left of left", true, {10, 9, 0, 5}, {0, -1, 0, -1}},
        {"bottom above top", true, {0, 11, 3, 2}, {0, -1, 0, -1}},
        {"wholly outside", true, {20, 30, 0, 5}, {0, -1, 0, -1}},
    };
    for (const FillCase& c : cases) {
        Image* image = CreateImage(10, 6);  // 12 wide
        ASSERT_NE(image, nullptr);
        // A background of 9 differs from both the initial zero and the new 200, so a pixel changed
        // by mistake shows up. The blit count is taken after this fill to leave it out.
        FillImageRect(image, 9, nullptr);
        int blits = TestCallCount("IDirectDrawSurface::Blt");
        FillImageRect(image, 200, c.hasClip ? &c.clip : nullptr);

        std::vector<uint8_t> expected(12 * 6, 9);
        // For the empty cases bottom is -1 and top is 0, so the loop never runs and the background
        // is expected unchanged.
        for (int y = c.filled.top; y <= c.filled.bottom; ++y)
            for (int x = c.filled.left; x <= c.filled.right; ++x) expected[(size_t)y * 12 + x] = 200;
        EXPECT_EQ(ReadPixelBlock(image), expected) << c.name;
        EXPECT_EQ(ReadSurface(image), expected) << c.name;
        bool empty = c.filled.right < c.filled.left;
        // An empty clip must return before the blitter is called, not ask it for an empty fill.
        EXPECT_EQ(TestCallCount("IDirectDrawSurface::Blt"), blits + (empty ? 0 : 1)) << c.name;
        DestroyImage(image);
    }
}

INSTANTIATE_TEST_SUITE_P(Pitch, ImageFill, ::testing::Values(0, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Padding" + std::to_string(info.param) + "Bytes";
                         });

// The pixel block is cleared even though the surface cannot be. The earlier fill with 6 makes the
// zeros prove the clear, and the failed restore is neither retried nor given a log line of its
// own.
TEST_F(ImageTest, ClearOnALostSurfaceWhoseRestoreFailsClearsTheBlockAndLogsOnce) {
    image_ = CreateImage(16, 4);
    ASSERT_NE(image_, nullptr);
    FillImageRect(image_, 6, nullptr);
    PlatformSetSurfaceLost(image_->surface);
    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC);
    ClearImage(image_);
    EXPECT_EQ(ReadPixelBlock(image_), std::vector<uint8_t>(16 * 4, 0));
    EXPECT_EQ(Log(), "Surface Lost.\n");
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::Restore"), 1);
}

TEST_F(ImageTest, FillOnALostSurfaceRestoresAndFillsAgain) {
    image_ = CreateImage(16, 4);
    ASSERT_NE(image_, nullptr);
    PlatformSetSurfaceLost(image_->surface);
    ClipRect rows = {0, 15, 1, 2};
    FillImageRect(image_, 6, &rows);
    EXPECT_EQ(Log(), "Surface Lost.\n");
    std::vector<uint8_t> expected(16 * 4, 0);
    // Rows 1 and 2 of a 16 wide image are the indexes 16 to 47; the end, 48, is exclusive.
    std::fill(expected.begin() + 16, expected.begin() + 48, 6);
    EXPECT_EQ(ReadSurface(image_), expected);
    EXPECT_EQ(ReadPixelBlock(image_), expected);
}

TEST_F(ImageTest, FillWaitsOutABusyBlitterAndStopsSilentlyOnOtherFailures) {
    image_ = CreateImage(8, 2);
    ASSERT_NE(image_, nullptr);
    int blits = TestCallCount("IDirectDrawSurface::Blt");
    // The first three blits report busy and the fourth succeeds, hence four more calls in all.
    TestFailCall("IDirectDrawSurface::Blt", DDERR_WASSTILLDRAWING, 3);
    FillImageRect(image_, 5, nullptr);
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::Blt"), blits + 4);
    EXPECT_EQ(ReadSurface(image_), std::vector<uint8_t>(16, 5));

    TestFailCall("IDirectDrawSurface::Blt", DDERR_GENERIC);
    ClearImage(image_);
    // Just one more call: an error other than busy or lost is not retried. The two copies now
    // differ, the block holding 0 and the surface still 5, and nothing is logged.
    EXPECT_EQ(TestCallCount("IDirectDrawSurface::Blt"), blits + 5);
    EXPECT_EQ(ReadPixelBlock(image_), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(ReadSurface(image_), std::vector<uint8_t>(16, 5));
    EXPECT_EQ(Log(), "");
}

}  // namespace
