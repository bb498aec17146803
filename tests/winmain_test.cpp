// winmain_test.cpp -- the program's spine on the test host: start-up failures, the key table, the
// window procedure, the frame-rate report and the ways out.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "display/device.h"
#include "platform/hosts/testing/testhost.h"
#include "platform/support/frame_tap.h"
#include "tests/support/allocations.h"
#include "tests/support/boxes.h"
#include "tests/support/files.h"
#include "tests/support/names.h"
#include "tests/support/run.h"
#include "tests/support/title.h"

struct InitFailure {
    const char* call;
    const char* title;
};

void PrintTo(const InitFailure& c, std::ostream* os) {
    *os << c.call;
}

class InitDisplayFailureTest : public testing::TestWithParam<InitFailure> {};

// A run whose display never came up fails: status 1, after the box.
TEST_P(InitDisplayFailureTest, ShowsItsBoxReleasesEverythingAndEndsWithOne) {
    TestDir dir;
    TestFailCall(GetParam().call, DDERR_GENERIC, 1);

    EXPECT_EQ(RunWinMain(), 1);

    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, GetParam().title);
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(g_primarySurface, nullptr);
    EXPECT_EQ(g_backBuffer, nullptr);
    EXPECT_EQ(g_palette, nullptr);
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_GE(PlatformCursorCount(), 0);
    EXPECT_EQ(TestIdlePasses(), 0u) << "the game must never start without a display";
    EXPECT_EQ(g_gameState, kLoading);
    EXPECT_EQ(TestFrames().size(), 0u);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachStep, InitDisplayFailureTest,
    testing::Values(InitFailure{"DirectDrawCreate", "Couldn't Create DirectDraw!"},
                    InitFailure{"IDirectDraw::QueryInterface", "Couldn't Create DirectDraw!"},
                    InitFailure{"IDirectDraw2::SetCooperativeLevel", "Couldn't Set Cooperative!"},
                    InitFailure{"IDirectDraw2::SetDisplayMode", "Couldn't Set Display Mode!"},
                    InitFailure{"IDirectDraw2::CreateSurface", "Couldn't Create Front Buffer!"},
                    InitFailure{"IDirectDrawSurface::GetAttachedSurface", "Couldn't Attach Back Buffer!"}),
    NamedBy(&InitFailure::call));

TEST(StartupTest, NoFrameImageEndsTheRunCleanlyWithTheSurfaceBox) {
    TestDir dir;
    // The first surface made is the flipping chain; the second is the frame image's.
    TestFailCall("IDirectDraw2::CreateSurface", DDERR_OUTOFMEMORY, 1, 1);

    EXPECT_EQ(RunWinMain(), 0);

    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Create Bitmap Surface!");
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(TestIdlePasses(), 0u) << "the game must not start without its frame image";
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// Memory for the frame image's pixels that cannot be had ends the run like a surface that cannot
// be made: with the box that says so, not silently.
TEST(StartupTest, NoMemoryForTheFrameImageShowsTheSurfaceBox) {
    TestDir dir;
    // The allocations of 640 by 480 pixel blocks: the first two are the flipping chain's two buffers.
    g_failSize = 640 * 480;
    g_failAt = 3;

    EXPECT_EQ(RunWinMain(), 0);

    EXPECT_GE(g_sizedAllocations, 3) << "the frame image's pixel block was never asked for";
    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Create Bitmap Surface!");
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(TestIdlePasses(), 0u);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// Nor did it without a window: status 1.
TEST(StartupTest, NoWindowMeansNoRunAndNoBox) {
    for (const char* call : {"RegisterClassA", "CreateWindowExA"}) {
        TestDir dir;
        TestFailCall(call, 1, 1);
        EXPECT_EQ(RunWinMain(), 1) << call;
        EXPECT_TRUE(TestBoxes().empty()) << call;
        EXPECT_FALSE(FileExists("debug.txt")) << call;
    }
}

TEST(ShutdownTest, EscapeOnTheTitleReportsTheClockAndLeavesNothingBehind) {
    TestDir dir;
    WriteFile("debug.txt", std::string("left over from an earlier run\n"));
    TestClockBeforePass(1, 12345);
    TestKeyBeforePass(2, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    const TestBox* report = FindBox("Frame Rate");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->text, "0 Frames for 12 Seconds = 0 FPS.");
    EXPECT_EQ(report->type, MB_OK);
    EXPECT_EQ(ReadFile("debug.txt"), "") << "the log is truncated at start";
    EXPECT_EQ(g_gameState, kClosing);
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_GE(PlatformCursorCount(), 0);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
    EXPECT_FALSE(TestRanOut());
    // The last two frames blank both buffers of the flip chain.
    const auto& frames = TestFrames();
    ASSERT_GE(frames.size(), 3u);
    for (size_t i = frames.size() - 2; i < frames.size(); i++)
        for (uint8_t p : frames[i].pixels) ASSERT_EQ(p, 0);
}

// The report is read once: on standard output, and its box's line on standard error only where
// that is another file. One terminal for both (here one file opened twice, or shared) shows it once.
TEST(ShutdownTest, TheReportIsWrittenOnceWhereAPersonReadsIt) {
    const struct {
        const char* name;
        bool sameFile;    // standard error is the file standard output writes
        bool sharedOpen;  // ...through the same open (2>&1), else through an open of its own
    } cases[] = {
        {"apart", false, false},
        {"one file, 2>&1", true, true},
        {"one file opened twice", true, false},
    };
    const std::string kReport = "0 Frames for 12 Seconds = 0 FPS.";
    for (const auto& c : cases) {
        TestDir dir;
        std::fflush(nullptr);
        pid_t child = fork();
        if (child == 0) {
            int out = open("out.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
            int err = c.sharedOpen
                          ? out
                          : open(c.sameFile ? "out.txt" : "err.txt", O_WRONLY | O_CREAT | O_APPEND, 0666);
            if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) _exit(2);
            TestForgetBoxes(false);  // the test host's own copy of each box is not the program's
            TestClockBeforePass(1, 12345);
            TestKeyBeforePass(2, VK_ESCAPE, true);
            _exit(RunWinMain());
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": " << status << "\n"
                                                                   << ReadFile("out.txt");
        std::string out = ReadFile("out.txt"), err = FileExists("err.txt") ? ReadFile("err.txt") : "";
        auto count = [&kReport](const std::string& text) {
            int n = 0;
            for (size_t at = text.find(kReport); at != std::string::npos; at = text.find(kReport, at + 1))
                n++;
            return n;
        };
        if (c.sameFile) {
            EXPECT_EQ(count(out), 1) << c.name << ":\n" << out;
        } else {
            EXPECT_EQ(count(out), 1) << c.name << ":\n" << out;
            EXPECT_NE(out.find(kReport + "\n"), std::string::npos) << c.name << ":\n" << out;
            EXPECT_EQ(count(err), 1) << c.name << ":\n" << err;
            EXPECT_NE(err.find("sea-scroll: Frame Rate: " + kReport + "\n"), std::string::npos)
                << c.name << ":\n"
                << err;
        }
    }
}

// The tools that take the title frame from a run (tools/titleframe, tools/scenecheck) print
// their own results only: not the run's report, on either stream.
TEST(ShutdownTest, TheToolsTitleRunIsQuiet) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const TestFrame* title = PresentTitle();
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(title, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_NE(FindBox("Frame Rate"), nullptr) << "the run did not get as far as its report";
}

TEST(ShutdownTest, F12ActsAsEscapeAndBothEnterTheKeyTable) {
    TestDir dir;
    TestKeyBeforePass(1, VK_F12, true);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_NE(FindBox("Frame Rate"), nullptr);
    EXPECT_EQ(IsKeyDown(VK_F12), 1);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

TEST(ShutdownTest, EscapeWhileTheReportIsUpIsAbsorbed) {
    TestDir dir;
    TestKeyBeforePass(1, VK_ESCAPE, true);
    // The load pass shows three boxes (no sound list, no ship bitmap, no palette); the report is
    // the fourth. Keys pressed while it is up reach the window procedure through its modal loop.
    TestKeyDuringBox(3, VK_ESCAPE, true);
    TestKeyDuringBox(3, VK_F5, true);
    TestKeyDuringBox(3, VK_F12, true);

    EXPECT_EQ(RunWinMain(), 0);

    int reports = 0;
    for (const TestBox& box : TestBoxes()) reports += box.title == "Frame Rate";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(TestBoxes()[3].title, "Frame Rate");
    EXPECT_EQ(g_gameState, kClosing) << "Closing is never replaced by Paused";
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

TEST(ShutdownTest, EscapeDuringALoadingBoxIsAbsorbed) {
    TestDir dir;
    // Box 0 is shown inside the loading pass; a shut-down there would free the frame image under it.
    TestKeyDuringBox(0, VK_ESCAPE, true);
    TestKeyDuringBox(0, VK_ESCAPE, false);
    TestKeyBeforePass(3, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    int reports = 0;
    for (const TestBox& box : TestBoxes()) reports += box.title == "Frame Rate";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// Escape while the start-up box about the log is up: the display and the frame image do not exist
// yet, so the shut-down sequence must not run there; a later Escape ends the run as usual.
TEST(ShutdownTest, EscapeDuringTheStartupBoxIsAbsorbed) {
    TestDir dir;
    ASSERT_EQ(mkdir("debug.txt", 0700), 0);
    TestKeyDuringBox(0, VK_ESCAPE, true);
    TestKeyDuringBox(0, VK_ESCAPE, false);
    TestKeyBeforePass(3, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    ASSERT_FALSE(TestBoxes().empty());
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Open Debug File");
    int reports = 0;
    for (const TestBox& box : TestBoxes()) reports += box.title == "Frame Rate";
    EXPECT_EQ(reports, 1);
    ASSERT_NE(FindBox("Frame Rate"), nullptr);
    EXPECT_EQ(FindBox("Frame Rate")->pass, 2u) << "the report comes from the Escape before pass 3";
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// The close that the Closing pass posts cannot be posted: the next pass must not free the scene a
// second time (a use after free), and the close still comes.
TEST(ShutdownTest, AClosingPassWhoseCloseIsNotPostedFreesNothingTwice) {
    TestDir dir;
    CopyDefaultAssets();
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(4, VK_ESCAPE, true);
    TestFailCall("PostMessageA", 1, 1);  // the first post of the run is the Closing pass's

    EXPECT_EQ(RunWinMain(), 0);

    EXPECT_EQ(TestCallCount("PostMessageA"), 2);
    EXPECT_FALSE(TestRanOut());
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

TEST(ShutdownTest, ClosingTheWindowOtherwiseEndsWithoutAReport) {
    TestDir dir;
    TestCloseBeforePass(2);
    EXPECT_EQ(RunWinMain(), 0);
    EXPECT_EQ(FindBox("Frame Rate"), nullptr);
    EXPECT_FALSE(TestRanOut());
}

TEST(ShutdownTest, AMissingLogShowsItsBoxAndTheRunGoesOn) {
    TestDir dir;
    ASSERT_EQ(mkdir("debug.txt", 0700), 0);  // a directory cannot be opened as the log
    TestKeyBeforePass(2, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    ASSERT_FALSE(TestBoxes().empty());
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Open Debug File");
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_NE(FindBox("Frame Rate"), nullptr);
    EXPECT_EQ(g_debugLog, nullptr);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// A run whose debug.txt is no regular file of its own: the log's box, no log, and the run goes on.
// A hang in open() is ended by the alarm.
void ExpectTheLogRefused() {
    TestKeyBeforePass(2, VK_ESCAPE, true);
    alarm(10);
    EXPECT_EQ(RunWinMain(), 0);
    alarm(0);
    ASSERT_FALSE(TestBoxes().empty());
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Open Debug File");
    EXPECT_NE(FindBox("Frame Rate"), nullptr);
    EXPECT_EQ(g_debugLog, nullptr);
}

TEST(ShutdownTest, ALogThatIsAFifoIsRefusedWithoutBlocking) {
    TestDir dir;
    ASSERT_EQ(mkfifo("debug.txt", 0600), 0);
    ExpectTheLogRefused();
}

// The log is not followed through a symbolic link: the file it points to is left as it was.
TEST(ShutdownTest, ALogThatIsASymbolicLinkIsRefusedAndItsTargetKept) {
    TestDir dir;
    WriteFile("precious.txt", std::string("keep me\n"));
    ASSERT_EQ(symlink("precious.txt", "debug.txt"), 0);
    ExpectTheLogRefused();
    EXPECT_EQ(ReadFile("precious.txt"), "keep me\n");
}

// Nor is it emptied when it is another name of a file (a hard link): that file is left as it was.
TEST(ShutdownTest, ALogThatIsAHardLinkIsRefusedAndTheOtherNameKept) {
    TestDir dir;
    WriteFile("precious.txt", std::string("keep me\n"));
    ASSERT_EQ(link("precious.txt", "debug.txt"), 0);
    ExpectTheLogRefused();
    EXPECT_EQ(ReadFile("precious.txt"), "keep me\n");
}

struct ReportCase {
    const char* name;
    uint32_t startClock;  // the clock at the first running pass
    uint32_t endClock;    // the clock when Escape arrives
    unsigned frames;      // running passes before Escape
    unsigned pausedPasses;
    const char* text;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameRateReportTest : public testing::TestWithParam<ReportCase> {};

TEST_P(FrameRateReportTest, CountsRunningPassesAndWholeSeconds) {
    TestDir dir;
    const ReportCase& c = GetParam();
    // Pass 0 loads, pass 1 is the title, F1 is down at pass 2 which starts the scene; pass 3 is the
    // first running pass. F5 and F4 around the paused passes add time but no frames.
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(3, VK_F1, false);
    TestClockBeforePass(3, c.startClock);
    unsigned pass = 3 + c.frames;
    if (c.pausedPasses) {
        unsigned half = c.frames / 2;
        TestKeyBeforePass(3 + half, VK_F5, true);
        TestKeyBeforePass(3 + half + c.pausedPasses, VK_F4, true);
        TestKeyBeforePass(3 + half + c.pausedPasses + 1, VK_F4, false);
        // The F4 pass itself resumes (a Paused pass); frames go on from the next one.
        pass = 3 + c.frames + c.pausedPasses + 1;
    }
    TestClockBeforePass(pass - 1, c.endClock);
    TestKeyBeforePass(pass, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    EXPECT_EQ(g_frameCount, c.frames);
    const TestBox* report = FindBox("Frame Rate");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRateReportTest,
    testing::Values(ReportCase{"plain", 1000, 11999, 50, 0, "50 Frames for 10 Seconds = 5 FPS."},
                    ReportCase{"within the first second", 5000, 5999, 30, 0,
                               "30 Frames for 0 Seconds = 0 FPS."},
                    ReportCase{"clock wrap", 0xFFFFFC18u, 4000, 10, 0, "10 Frames for 5 Seconds = 2 FPS."},
                    ReportCase{"paused time counts", 0, 20000, 40, 6, "40 Frames for 20 Seconds = 2 FPS."}),
    NamedBy(&ReportCase::name));

TEST(KeyTableTest, OnlyCodesUpTo255CountAndOnlyTheLow16Bits) {
    struct Case {
        uint32_t pressed;
        int entry;  // the entry that must change, or -1 for none
    } cases[] = {{65, 65},    {0, 0},           {255, 255},          {256, -1},
                 {65535, -1}, {65536 + 65, 65}, {0x10000u + 300, -1}};
    for (const Case& c : cases) {
        ClearKeys();
        PressKey((uint16_t)c.pressed);
        int down = 0;
        for (int i = 0; i < 256; i++) down += g_keyTable[i];
        if (c.entry < 0) {
            EXPECT_EQ(down, 0) << c.pressed;
        } else {
            EXPECT_EQ(down, 1) << c.pressed;
            EXPECT_EQ(IsKeyDown((uint16_t)c.pressed), 1) << c.pressed;
            ReleaseKey((uint16_t)c.pressed);
            EXPECT_EQ(IsKeyDown((uint16_t)c.pressed), 0) << c.pressed;
        }
    }
    EXPECT_EQ(IsKeyDown(256), 0);
    EXPECT_EQ(IsKeyDown(300), 0);
}

TEST(WindowProcedureTest, KeyMessagesOfEveryKindFeedTheTableAndReachNoDefaultHandling) {
    ClearKeys();
    g_gameState = kRunning;
    struct Case {
        UINT down, up;
        WPARAM key;
    } cases[] = {{WM_KEYDOWN, WM_KEYUP, VK_LEFT},
                 {WM_SYSKEYDOWN, WM_SYSKEYUP, 'X'},
                 {WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F4},
                 {WM_SYSKEYDOWN, WM_SYSKEYUP, VK_MENU}};
    for (const Case& c : cases) {
        EXPECT_EQ(MainWindowProc(nullptr, c.down, c.key, 0), 0);
        EXPECT_EQ(IsKeyDown((uint16_t)c.key), 1);
        EXPECT_EQ(MainWindowProc(nullptr, c.up, c.key, 0), 0);
        EXPECT_EQ(IsKeyDown((uint16_t)c.key), 0);
    }
    // A key-down with a value that only matches F5 in its low bits is not F5.
    EXPECT_EQ(MainWindowProc(nullptr, WM_KEYDOWN, 0x10000 + VK_F5, 0), 0);
    EXPECT_EQ(g_gameState, kRunning);
    EXPECT_EQ(IsKeyDown(VK_F5), 1);
}

TEST(WindowProcedureTest, F5PausesOnlyALoadedScene) {
    struct Case {
        uint8_t before, after;
    } cases[] = {{kLoading, kLoading}, {kTitle, kPaused},  {kRunning, kPaused},
                 {kClosing, kClosing}, {kFailed, kFailed}, {kPaused, kPaused}};
    for (const Case& c : cases) {
        g_gameState = c.before;
        MainWindowProc(nullptr, WM_KEYDOWN, VK_F5, 0);
        EXPECT_EQ(g_gameState, c.after) << int(c.before);
    }
}

// Part of the window uncovered after frame k was presented (another window or a box went away:
// WM_PAINT) is painted again at the next idle pass. A still screen (the title, a pause) shows its
// frame once more, and nothing else changes; the running scene presents every pass anyway. A
// window restored after it lost the screen has lost its surfaces too, and the display may refuse
// them back for a while: the still frame is tried again each pass until it is shown.
TEST(WindowProcedureTest, AnUncoveredWindowShowsItsStillFrameAgain) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    struct Script {
        size_t paintAfter;  // the frame after whose present the window is uncovered (0: never)
        int paints;         // uncovered again after each of the next presents, this many times in all
        int refused;        // at the last, the surfaces lost, and their restore refused this often
        bool frameLost;     // the frame image's surface lost then too, with what was drawn on it
    };
    const struct {
        const char* name;
        Script script;
        bool again;  // that frame is shown again, once for each time
    } cases[] = {
        {"the title", {1, 1, 0, false}, true},
        {"the title, its surfaces lost and refused back twice", {1, 1, 2, false}, true},
        {"the title, shown again, then the frame image lost with the display", {1, 2, 1, true}, true},
        {"a running frame", {4, 1, 0, false}, false},
        {"the last frame before a pause", {6, 1, 0, false}, true},
        {"the last frame before a pause, its surfaces lost and refused back once", {6, 1, 1, false}, true},
        {"the paused frame, shown again, then the frame image lost with the display", {6, 2, 1, true}, true},
    };
    static Script s_script;
    static size_t s_presented;
    auto run = [](Script script) {
        return FramesOfAFreshRun([script] {
            s_script = script;
            s_presented = 0;
            SetFrameTap([](const PictureFrame&, uint32_t) {
                ++s_presented;
                if (!s_script.paintAfter || s_presented < s_script.paintAfter ||
                    s_presented >= s_script.paintAfter + (size_t)s_script.paints)
                    return;
                if (s_presented == s_script.paintAfter + (size_t)s_script.paints - 1) {
                    if (s_script.frameLost) PlatformSetSurfaceLost(g_backImage->surface);
                    if (s_script.refused) {
                        PlatformSetSurfaceLost(g_primarySurface);
                        TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC, s_script.refused);
                    }
                }
                MainWindowProc(g_mainWindow, WM_PAINT, 0, 0);
            });
            TestKeyBeforePass(4, VK_F1, true);
            TestKeyBeforePass(10, VK_F5, true);
            TestKeyBeforePass(14, VK_ESCAPE, true);
        });
    };
    // The title, five running frames (passes 5 to 9), the pause, and the two blank frames of the end.
    auto plain = run({0, 0, 0, false});
    ASSERT_EQ(plain.size(), 8u);
    for (const auto& c : cases) {
        auto painted = run(c.script);
        auto expected = plain;
        size_t k = c.script.paintAfter;
        if (c.again) expected.insert(expected.begin() + (long)k, (size_t)c.script.paints, plain[k - 1]);
        ASSERT_EQ(painted.size(), expected.size()) << c.name;
        for (size_t i = 0; i < expected.size(); i++)
            EXPECT_EQ(painted[i], expected[i]) << c.name << ": frame " << i;
    }
}

TEST(FrameTest, APaddedSurfacePitchDrawsTheSameFrames) {
    TestDir dir;
    CopyDefaultAssets();
    auto script = [](int padding) {
        return [padding] {
            TestSetPitchPadding(padding);
            TestKeyBeforePass(2, VK_F1, true);
            TestKeyBeforePass(3, VK_LEFT, true);
            TestKeyBeforePass(12, VK_ESCAPE, true);
        };
    };
    auto plain = FramesOfAFreshRun(script(0));
    auto padded = FramesOfAFreshRun(script(28));
    ASSERT_GE(plain.size(), 10u);
    ASSERT_EQ(plain.size(), padded.size());
    for (size_t i = 0; i < plain.size(); i++) EXPECT_EQ(plain[i], padded[i]) << "frame " << i;
}

// The display shows a palette made without DDPCAPS_ALLOW256 with entries 0 and 255 as black and
// white, whatever ship.bmp holds there. The default assets keep off 255 and use 0 only for black,
// so every colour the running scene shows is the one its file gives.
TEST(FrameTest, TheDefaultSceneShowsExactlyTheColoursOfItsFiles) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    const std::string ship = ReadFile("ship.bmp");
    ASSERT_GE(ship.size(), 54u + 1024u);
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(6, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    ASSERT_GE(TestFrames().size(), 3u);
    const TestFrame& running = TestFrames()[2];
    std::vector<long> uses(256, 0);
    for (uint8_t index : running.pixels) uses[index]++;
    EXPECT_EQ(uses[255], 0) << "pixels of index 255";
    for (int i = 0; i < 256; i++) {
        if (uses[i] == 0) continue;
        const PALETTEENTRY& shown = running.palette[i];
        int red = (uint8_t)ship[54 + 4 * i + 2], green = (uint8_t)ship[54 + 4 * i + 1],
            blue = (uint8_t)ship[54 + 4 * i];
        EXPECT_TRUE(shown.peRed == red && shown.peGreen == green && shown.peBlue == blue)
            << "index " << i << " (" << uses[i] << " pixels) shows " << int(shown.peRed) << ","
            << int(shown.peGreen) << "," << int(shown.peBlue) << " instead of " << red << "," << green << ","
            << blue;
    }
}
