// game_test.cpp -- the whole demo on the test host: loading, the title, the running scene frame by
// frame against a model of what it must show, pausing, the report, the failure paths, and a
// running frame that allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <new>

#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "draw/font.h"
#include "platform/probe/probe.h"
#include "platform/hosts/testing/testhost.h"
#include "sound/sounds.h"
#include "tests/support/allocations.h"
#include "tests/support/boxes.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/run.h"
#include "tests/support/scene_model.h"

namespace {

constexpr uint8_t kTextIndex = 200;

std::vector<Rgb> ScenePalette() {
    std::vector<Rgb> palette(256);
    for (int i = 1; i < 256; i++) palette[i] = Rgb{0, (uint8_t)i, (uint8_t)(255 - i)};
    palette[kTextIndex] = Rgb{200, 0, 0};
    return palette;
}

uint8_t SeaPixel(int x, int y) {
    return (uint8_t)(1 + (x + 3 * y) % 150);
}

// A ship with transparent margins and a transparent hole, so colour 0 must let the sea through.
uint8_t ShipPixel(int x, int y) {
    if (x < 8 || x >= 120 || y < 4 || y >= 286) return 0;
    if (x >= 50 && x < 70 && y >= 100 && y < 120) return 0;
    return (uint8_t)(160 + y % 30);
}

void WriteSceneFiles() {
    WriteFile("ship.bmp", MakeBmp(128, 290, ScenePalette(), ShipPixel));
    WriteFile("sea.bmp", MakeBmp(640, 480, ScenePalette(), SeaPixel));
    WriteFile("one.wav", MakeToneWav(22050, 2205));
    WriteFile("two.wav", MakeToneWav(11025, 1100));
    WriteFile("three.wav", MakeToneWav(44100, 4410));
    WriteFile("sounds.txt", std::string("one.wav\ntwo.wav\nthree.wav\n"));
}

// The model's pictures for the files that WriteSceneFiles writes.
ScenePictures TestScene() {
    ScenePictures scene;
    scene.sea.resize((size_t)kSceneWidth * kSceneHeight);
    for (int y = 0; y < kSceneHeight; y++)
        for (int x = 0; x < kSceneWidth; x++) scene.sea[(size_t)y * kSceneWidth + x] = SeaPixel(x, y);
    scene.ship.resize((size_t)kShipWidth * kShipHeight);
    for (int y = 0; y < kShipHeight; y++)
        for (int x = 0; x < kShipWidth; x++) scene.ship[(size_t)y * kShipWidth + x] = ShipPixel(x, y);
    scene.band = BandPicture(kTextIndex);
    return scene;
}

}  // namespace

TEST(TitleTest, PressF1ToStartOnColourZero) {
    TestDir dir;
    WriteSceneFiles();
    TestKeyBeforePass(2, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_TRUE(BoxTitles().size() == 1 && BoxTitles()[0] == "Frame Rate")
        << "no failure box with good files";
    ASSERT_GE(TestFrames().size(), 1u);
    const TestFrame& title = TestFrames()[0];
    EXPECT_EQ(title.pass, 0u) << "the loading pass presents the title";
    std::vector<uint8_t> expected(640 * 480, 0);
    DrawExpectedText(expected, 640, 480, "Press F1 To Start", 247, 235, kTextIndex);
    EXPECT_EQ(CountDifferences(title.pixels, expected), 0u);
    // The palette presented is the colour table of ship.bmp, but for the entries 0 and 255 that a
    // palette made without DDPCAPS_ALLOW256 cannot set: the display shows them black and white.
    std::vector<Rgb> palette = ScenePalette();
    palette[0] = Rgb{0, 0, 0};
    palette[255] = Rgb{255, 255, 255};
    for (int i = 0; i < 256; i++) {
        ASSERT_EQ(title.palette[i].peRed, palette[i].red) << i;
        ASSERT_EQ(title.palette[i].peGreen, palette[i].green) << i;
        ASSERT_EQ(title.palette[i].peBlue, palette[i].blue) << i;
    }
    // Title passes present nothing: only the title and the two blank frames of the way out.
    EXPECT_EQ(TestFrames().size(), 3u);
}

TEST(SceneTest, EveryRunningFrameMatchesTheModelThroughAFullSeaCycle) {
    TestDir dir;
    WriteSceneFiles();
    // Passes: 0 load, 1 title, F1 down at 2 starts, running passes from 3.
    const unsigned first = 3, frames = 486;
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(3, VK_F1, false);
    // Steering, relative to the first running pass: left 0-14 (off the left edge), up and left
    // together 20-29, right and left together 30-39 (they cancel), down from 40 to 160 (ship
    // well off the bottom).
    auto held = [](unsigned f, bool& left, bool& right, bool& up, bool& down) {
        left = f < 15 || (f >= 20 && f < 40);
        up = f >= 20 && f < 30;
        right = f >= 30 && f < 40;
        down = f >= 40 && f < 160;
    };
    bool was[4] = {false, false, false, false};
    const UINT keys[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    for (unsigned f = 0; f < frames; f++) {
        bool now[4];
        held(f, now[0], now[1], now[2], now[3]);
        for (int k = 0; k < 4; k++)
            if (now[k] != was[k]) TestKeyBeforePass(first + f, keys[k], now[k]);
        std::copy(now, now + 4, was);
    }
    TestKeyBeforePass(first + frames, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    // The title, one frame per running pass, and the two blank frames.
    const auto& captured = TestFrames();
    ASSERT_EQ(captured.size(), 1 + frames + 2);
    ScenePictures scene = TestScene();
    SceneState s;
    int seenSeaOffsets480 = 0;
    for (unsigned f = 0; f < frames; f++) {
        bool l, r, u, d;
        held(f, l, r, u, d);
        MoveShip(s, l, r, u, d);
        const TestFrame& frame = captured[1 + f];
        ASSERT_EQ(frame.pass, first + f);
        // Compare every pixel on a spread of frames and around the wrap; the offsets of the rest.
        bool full = f < 45 || f % 37 == 0 || (f >= 476 && f <= 484);
        if (full) {
            ASSERT_EQ(CountDifferences(frame.pixels, ExpectedRunningFrame(scene, s)), 0u)
                << "frame " << f << " sea " << s.seaOffset << " band " << s.bandOffset << " ship " << s.shipX
                << "," << s.shipY;
        } else {
            // Column 600, below the band and right of the ship: the sea alone.
            int oy = s.seaOffset % 480;
            ASSERT_EQ(frame.at(600, 300), SeaPixel(600, ((300 - oy) % 480 + 480) % 480)) << f;
        }
        seenSeaOffsets480 += s.seaOffset == 480;
        AdvanceScene(s);
    }
    EXPECT_EQ(seenSeaOffsets480, 1) << "the sea stands still once a cycle";
    EXPECT_EQ(g_frameCount, frames);
}

TEST(SceneTest, F5FreezesTheFrameAndF4ResumesWhereItWas) {
    TestDir dir;
    WriteSceneFiles();
    TestSetClockStep(20);
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(3, VK_F1, false);
    TestKeyBeforePass(8, VK_F5, true);  // five running passes (3-7), then paused
    TestKeyBeforePass(9, VK_F5, false);
    TestKeyBeforePass(20, VK_F4, true);  // pass 20 resumes
    TestKeyBeforePass(21, VK_F4, false);
    TestKeyBeforePass(26, VK_ESCAPE, true);  // five more running passes (21-25)

    ASSERT_EQ(RunWinMain(), 0);

    const auto& captured = TestFrames();
    ASSERT_EQ(captured.size(), 1u + 10 + 2);
    for (size_t i = 1; i <= 10; i++)
        EXPECT_TRUE(captured[i].pass < 8 || captured[i].pass > 20) << captured[i].pass;
    // The frame after the pause continues the offsets: the sixth frame has sea offset 5.
    SceneState s;
    for (int f = 0; f < 5; f++) AdvanceScene(s);
    EXPECT_EQ(CountDifferences(captured[6].pixels, ExpectedRunningFrame(TestScene(), s)), 0u);
    // 10 frames; the clock ran 20 ms a pass from the first running pass to the Escape.
    EXPECT_EQ(g_frameCount, 10u);
    uint32_t seconds = (g_endTime - g_startTime) / 1000;
    char text[80];
    std::snprintf(text, sizeof text, "10 Frames for %u Seconds = %u FPS.", seconds,
                  seconds ? 10 / seconds : 0);
    EXPECT_EQ(BoxTitles().back(), "Frame Rate");
    EXPECT_EQ(TestBoxes().back().text, text);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// Taps whose release comes before the pass that reads the keys still start, pause and resume.
TEST(SceneTest, TapsReleasedBeforeTheirPassStillCount) {
    TestDir dir;
    WriteSceneFiles();
    TestTapBeforePass(2, VK_F1, 0);
    TestTapBeforePass(8, VK_F5, 0);
    TestTapBeforePass(20, VK_F4, 0);
    TestKeyBeforePass(26, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_EQ(g_frameCount, 10u);
    EXPECT_EQ(TestFrames().size(), 1u + 10 + 2);
}

TEST(SceneTest, F5OnTheTitleThenF4RunsWithABlankBand) {
    TestDir dir;
    WriteSceneFiles();
    TestKeyBeforePass(2, VK_F5, true);
    TestKeyBeforePass(3, VK_F4, true);
    TestKeyBeforePass(6, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    const auto& captured = TestFrames();
    ASSERT_GE(captured.size(), 2u);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 640; x++)
            if (captured[1].at(x, y) == kTextIndex) FAIL() << "text in the band at " << x << "," << y;
}

TEST(LoadingTest, MissingFilesShowTheirBoxesAndTheGameGoesOn) {
    TestDir dir;
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(6, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    std::vector<std::string> expected = {"Couldn't open sound list!", "Couldn't LoadBitmap",
                                         "Couldn't LoadPalette", "Frame Rate"};
    EXPECT_EQ(BoxTitles(), expected);
    for (size_t i = 0; i + 1 < TestBoxes().size(); i++) EXPECT_EQ(TestBoxes()[i].text, "Game Failed.");
    // Every box comes over the desktop's surface. The sound box shows the cursor and hides it again
    // while the game runs: the report finds the count where the display left it (-1), and shows it.
    for (size_t i = 0; i < TestBoxes().size(); i++)
        EXPECT_EQ(TestBoxes()[i].gdiFlips, (int)i + 1) << TestBoxes()[i].title;
    EXPECT_EQ(TestBoxes().front().cursorCount, 0);
    EXPECT_EQ(TestBoxes().back().cursorCount, 0);
    // No sea, no ship: the running frames are colour 0 with the band's text, in the colour nearest
    // to red in the default palette. The screen never got a palette, so it shows its own default
    // one: the text is seen in red on black, not invisible.
    const auto& captured = TestFrames();
    ASSERT_GE(captured.size(), 4u);
    const uint8_t text = (uint8_t)FindNearestColour(200, 0, 0);
    std::vector<uint8_t> band(640 * 24, 0);
    DrawExpectedText(band, 640, 24, kScrollText, 0, 1, text);
    std::vector<uint8_t> expectedFrame(640 * 480, 0);
    std::copy(band.begin(), band.end(), expectedFrame.begin());
    EXPECT_EQ(CountDifferences(captured[1].pixels, expectedFrame), 0u);
    const PALETTEENTRY& shown = captured[1].palette[text];
    EXPECT_TRUE(shown.peRed == 182 && shown.peGreen == 0 && shown.peBlue == 0)
        << int(shown.peRed) << "," << int(shown.peGreen) << "," << int(shown.peBlue);
    const PALETTEENTRY& background = captured[1].palette[0];
    EXPECT_EQ(background.peRed | background.peGreen | background.peBlue, 0);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

TEST(LoadingTest, ABadShipPictureKeepsTheDefaultPaletteAndTheGameGoesOn) {
    TestDir dir;
    WriteSceneFiles();
    Bytes ship = MakeBmp(128, 290, ScenePalette(), ShipPixel);
    ship[28] = 4;  // a 4-bit file: neither loader takes it
    WriteFile("ship.bmp", ship);
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(5, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    std::vector<std::string> expected = {"Couldn't LoadBitmap", "Couldn't LoadPalette", "Frame Rate"};
    EXPECT_EQ(BoxTitles(), expected);
    // The default palette: 224 is pure red.
    EXPECT_EQ(g_paletteTable[224].peRed, 255);
    ASSERT_GE(TestFrames().size(), 3u);
    // The sea still scrolls under where the ship would be.
    EXPECT_EQ(TestFrames()[1].at(60, 200), SeaPixel(60, 200));
}

TEST(LoadingTest, AMissingSoundListIsReportedAndTheSceneRunsSilent) {
    TestDir dir;
    WriteSceneFiles();
    std::remove("sounds.txt");
    TestSetClockStep(1);
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(300, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    std::vector<std::string> expected = {"Couldn't open sound list!", "Frame Rate"};
    EXPECT_EQ(BoxTitles(), expected);
    EXPECT_EQ(TestFrames().size(), 1u + 297 + 2);
}

TEST(LoadingTest, NoSoundBankMeansTheFailedStateAndAClose) {
    TestDir dir;
    WriteSceneFiles();
    g_failSize = sizeof(SoundBank);
    g_failAt = -1;
    TestKeyBeforePass(3, VK_F1, true);

    ASSERT_EQ(RunWinMain(), 0);
    g_failAt = 0;

    EXPECT_EQ(g_gameState, kFailed);
    EXPECT_TRUE(TestBoxes().empty()) << "no box and no report";
    EXPECT_TRUE(TestFrames().empty()) << "nothing else is loaded or shown";
    EXPECT_EQ(TestIdlePasses(), 1u);
    EXPECT_FALSE(TestRanOut());
}

// Switching away from the full-screen display loses its surfaces. Whichever was lost, the next
// frame is shown as the scene should look: presenting restores the primary surface (and with it
// the back buffer), and drawing restores a lost picture from its pixel block. Each loss is logged.
struct LostCase {
    const char* name;
    GameState when;  // lost on the title, in the running scene, or while paused
    std::function<IDirectDrawSurface*()> surface;
};

void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.name;
}

class LostSurfaceTest : public testing::TestWithParam<LostCase> {};

TEST_P(LostSurfaceTest, TheNextFrameShowsTheSceneAgain) {
    TestDir dir;
    WriteSceneFiles();
    ASSERT_NE(RegisterMainWindowClass(nullptr), 0);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWNORMAL), 1);
    ASSERT_NE(g_backImage, nullptr);
    const ScenePictures scene = TestScene();
    SceneState state;
    auto lose = [&](GameState now) {
        if (GetParam().when == now) PlatformSetSurfaceLost(GetParam().surface());
    };
    auto runningFrame = [&](const char* which) {
        size_t frames = TestFrames().size();
        GameTick();
        ASSERT_EQ(TestFrames().size(), frames + 1) << which << ": no frame was shown";
        EXPECT_EQ(CountDifferences(TestFrames().back().pixels, ExpectedRunningFrame(scene, state)), 0u)
            << which;
        AdvanceScene(state);
    };

    GameTick();  // loading: the title is shown
    lose(kTitle);
    PressKey(VK_F1);
    GameTick();  // the band's text is drawn
    ReleaseKey(VK_F1);
    runningFrame("first frame");
    lose(kRunning);
    runningFrame("second frame");
    MainWindowProc(g_mainWindow, WM_KEYDOWN, VK_F5, 0);
    GameTick();
    lose(kPaused);
    PressKey(VK_F4);
    GameTick();  // back to running
    runningFrame("frame after the pause");

    std::fflush(g_debugLog);
    EXPECT_NE(ReadFile("debug.txt").find("Surface Lost.\n"), std::string::npos);
    ReleaseGame();
    ShutdownDisplay(kShutdownQuietly);
}

INSTANTIATE_TEST_SUITE_P(
    EachSurfaceAndState, LostSurfaceTest,
    testing::Values(LostCase{"PrimaryWhileRunning", kRunning, [] { return g_primarySurface; }},
                    LostCase{"BackBufferWhileRunning", kRunning, [] { return g_backBuffer; }},
                    LostCase{"FrameImageWhileRunning", kRunning, [] { return g_backImage->surface; }},
                    LostCase{"ShipWhileRunning", kRunning, [] { return g_shipImage->surface; }},
                    LostCase{"SeaOnTheTitle", kTitle, [] { return g_seaImage->surface; }},
                    LostCase{"FontOnTheTitle", kTitle, [] { return g_fontSheet->image->surface; }},
                    LostCase{"PrimaryWhilePaused", kPaused, [] { return g_primarySurface; }},
                    LostCase{"SeaWhilePaused", kPaused, [] { return g_seaImage->surface; }}),
    [](const testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });

// The scene's files written into the current folder, the window made, the title loaded, F1
// pressed and let go: the scene runs.
void StartRunningScene() {
    WriteSceneFiles();
    ASSERT_NE(RegisterMainWindowClass(nullptr), 0);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWNORMAL), 1);
    GameTick();  // loading
    PressKey(VK_F1);
    GameTick();
    ReleaseKey(VK_F1);
    ASSERT_EQ(g_gameState, kRunning);
}

size_t CountOf(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) count++;
    return count;
}

// Surfaces that stay lost (their Restore refused, as while the program is switched away): the
// loss is logged once, not by every pass; each Running pass after a frame that could not be shown
// rests until the next frame time (16 ms on the clock) before it tries again, instead of spinning.
// Once a restore succeeds the scene is shown again, and a later loss is logged again.
TEST(LostSurfaceTest, SurfacesThatStayLostAreLoggedOnceAndThePassesRest) {
    TestDir dir;
    ASSERT_NO_FATAL_FAILURE(StartRunningScene());
    TestFailCall("Sleep", 1, -1);  // the rests are counted, not waited for
    auto lostPasses = [](int passes, uint32_t msApart = 1) {
        size_t frames = TestFrames().size();
        int sleeps = TestCallCount("Sleep");
        for (int i = 0; i < passes; i++) {
            GameTick();
            TestAdvanceClock(msApart);
        }
        EXPECT_EQ(TestFrames().size(), frames) << "a frame was shown from lost surfaces";
        return TestCallCount("Sleep") - sleeps;
    };
    auto logged = [] {
        std::fflush(g_debugLog);
        return CountOf(ReadFile("debug.txt"), "Surface Lost.\n");
    };

    PlatformSetSurfaceLost(g_primarySurface);
    PlatformSetSurfaceLost(g_seaImage->surface);
    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, -1);
    // A millisecond a pass: every pass but the first rests.
    EXPECT_EQ(lostPasses(100), 99);
    EXPECT_EQ(logged(), 1u);
    // Passes that are a frame time apart already have nothing to rest for.
    EXPECT_EQ(lostPasses(10, 16), 1);  // the pass after the last short one

    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, 0);
    size_t frames = TestFrames().size();
    GameTick();
    EXPECT_EQ(TestFrames().size(), frames + 1) << "the restored scene is not shown";
    EXPECT_EQ(logged(), 1u);
    int sleeps = TestCallCount("Sleep");
    GameTick();
    EXPECT_EQ(TestCallCount("Sleep"), sleeps) << "a pass rests after a frame was shown";
    PlatformSetSurfaceLost(g_backImage->surface);
    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, -1);
    lostPasses(5);
    EXPECT_EQ(logged(), 2u) << "the next loss after a restore is logged again";
    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, 0);
    TestFailCall("Sleep", 1, 0);
    ReleaseGame();
    ShutdownDisplay(kShutdownQuietly);
}

// A display switched away from may come back in the desktop's mode, where the game's surfaces
// cannot be restored (DDERR_WRONGMODE): with the focus back the game's mode is set again and the
// next frame is shown; while the window lacks the focus the mode is left as the player has it.
class WrongModeTest : public testing::TestWithParam<bool> {};

TEST_P(WrongModeTest, TheGameModeIsSetAgainOnlyWithTheFocus) {
    const bool focus = GetParam();
    TestDir dir;
    ASSERT_NO_FATAL_FAILURE(StartRunningScene());
    TestSetFocus(focus);
    PlatformSetSurfaceLost(g_primarySurface);
    TestFailCall("IDirectDrawSurface::Restore", DDERR_WRONGMODE, 1);
    int modes = TestCallCount("IDirectDraw2::SetDisplayMode");
    size_t frames = TestFrames().size();
    GameTick();
    EXPECT_EQ(TestCallCount("IDirectDraw2::SetDisplayMode"), modes + (focus ? 1 : 0));
    EXPECT_EQ(TestFrames().size(), frames + (focus ? 1 : 0));
    TestSetFocus(true);
    ReleaseGame();
    ShutdownDisplay(kShutdownQuietly);
}

INSTANTIATE_TEST_SUITE_P(FocusOrNot, WrongModeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithTheFocus" : "WithoutTheFocus");
                         });

TEST(SpeedTest, ARunningFrameAllocatesNothing) {
    TestDir dir;
    WriteSceneFiles();
    TestSetFrameCapture(false);
    ASSERT_NE(RegisterMainWindowClass(nullptr), 0);
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOWNORMAL), 1);
    ASSERT_NE(g_backImage, nullptr);
    GameTick();  // loading
    PressKey(VK_F1);
    GameTick();  // the title sees F1
    ASSERT_EQ(g_gameState, kRunning);
    PressKey(VK_RIGHT);
    PressKey(VK_DOWN);
    TestSetClock(5000);
    for (int i = 0; i < 5; i++) RunningTick();

    // The clock moves a millisecond a frame, so some frames start sounds.
    g_allocations = 0;
    for (int i = 0; i < 400; i++) {
        TestAdvanceClock(1);
        RunningTick();
    }
    long allocations = g_allocations;
    EXPECT_EQ(allocations, 0);
    bool anySound = false;
    for (uint8_t n = 1; n <= 3; n++) anySound |= SoundBusy(n);
    EXPECT_TRUE(anySound) << "the frames should have started a sound";
    EXPECT_EQ(g_shipX, 10 + 2 * 405);

    ReleaseGame();
    DestroyImage(g_backImage);
    g_backImage = nullptr;
    ShutdownDisplay(kShutdownQuietly);
    EXPECT_EQ(PlatformLiveObjects().directDraws + PlatformLiveObjects().surfaces, 0);
}
