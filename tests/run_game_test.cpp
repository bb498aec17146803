// run_game_test.cpp -- RunGame, the one-call start of a game, on the test host, with a game of its
// own (its record defined here in place of the demo's): the window under the record's title, the
// hooks in their order, the end in order with everything released; a start that fails at each step
// ends with 1 and calls only the hooks whose turn came; the message hook takes messages before
// the key table; keys met inside another hook reach the key table alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/keys.h"
#include "app/run.h"
#include "common/program.h"
#include "common/record.h"
#include "display/device.h"
#include "display/image.h"
#include "platform/hosts/testing/testhost.h"
#include "platform/probe/probe.h"
#include "tests/support/files.h"

namespace {
const char* const kFiles[] = {"nothing.bmp", nullptr};
}  // namespace

const ProgramRecord g_program = {"runner", "The Runner", "3.1", nullptr, "", "", kFiles};

namespace {

// What the hooks saw, in order: "load", "frame", "key 27 down", "release"; and the table's view.
std::vector<std::string> s_calls;
bool s_loadAnswer = true;
int s_boxAtFrame = -1;  // the frame that shows a box, or none
int s_framesSeen = 0;
bool s_spaceDownInAFrame = false;
bool s_sawFrameImage = false;
UINT s_takenMessage = 0;  // the message the message hook takes (WM_KEYDOWN for 'A'), or none

bool Load() {
    s_calls.push_back("load");
    s_sawFrameImage = g_backImage != nullptr && g_directDraw != nullptr;
    return s_loadAnswer;
}

void Frame() {
    if (s_framesSeen == 0 || s_calls.back() != "frame") s_calls.push_back("frame");
    if (s_framesSeen == s_boxAtFrame) MessageBoxA(g_mainWindow, "text", "A Box", MB_OK);
    if (IsKeyDown(VK_SPACE)) s_spaceDownInAFrame = true;
    s_framesSeen++;
    ClearImage(g_backImage);
    PresentIfReady();
}

void Key(int key, bool down, bool repeat) {
    s_calls.push_back("key " + std::to_string(key) + (down ? " down" : " up") + (repeat ? " repeat" : ""));
    if (down && key == VK_ESCAPE) QuitGame();
}

void Release() {
    s_calls.push_back("release");
}

bool Message(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != s_takenMessage || wParam != 'A') return false;
    *result = 0;
    return true;
}

const GameHooks kHooks = {Load, Frame, Key, Release, Message};

int RunTheGame() {
    return RunGame(nullptr, SW_SHOWNORMAL, kHooks);
}

TEST(RunGame, StartsUnderTheRecordsTitleCallsTheHooksInOrderAndEndsWithAllReleased) {
    TestDir dir;
    TestRepeatBeforePass(2, VK_LEFT);
    TestKeyBeforePass(3, VK_LEFT, false);
    TestKeyBeforePass(4, VK_ESCAPE, true);
    ASSERT_EQ(RunTheGame(), 0);
    EXPECT_EQ(TestWindowTitle(), "The Runner");
    EXPECT_TRUE(s_sawFrameImage) << "load runs once the display and the frame image are up";
    const std::vector<std::string> expected = {"load",      "frame", "key 37 down repeat", "frame",
                                               "key 37 up", "frame", "key 27 down",        "release"};
    EXPECT_EQ(s_calls, expected);
    EXPECT_EQ(TestFrames().size(), 4u);
    EXPECT_TRUE(TestBoxes().empty());
    EXPECT_EQ(g_backImage, nullptr);
    EXPECT_EQ(g_debugLog, nullptr);
    EXPECT_EQ(PlatformLiveObjects().total(), 0) << "everything released at the end";
}

// A start that fails at one step: the call made to fail (null: none), load's answer, and what
// follows.
struct FailedStart {
    const char* name;
    const char* failing;
    int skip;  // calls of it that still succeed first
    bool loadAnswer;
    std::vector<std::string> calls;
    std::vector<std::string> boxes;
};

class RunGameFailure : public testing::TestWithParam<FailedStart> {};

TEST_P(RunGameFailure, EndsWithOneAndCallsOnlyTheHooksWhoseTurnCame) {
    const FailedStart& c = GetParam();
    TestDir dir;
    s_loadAnswer = c.loadAnswer;
    if (c.failing) TestFailCall(c.failing, DDERR_GENERIC, 1, c.skip);
    EXPECT_EQ(RunTheGame(), 1);
    EXPECT_EQ(s_calls, c.calls);
    std::vector<std::string> boxes;
    for (const TestBox& box : TestBoxes()) boxes.push_back(box.title);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_TRUE(TestFrames().empty());
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RunGameFailure,
    testing::Values(
        FailedStart{"no_window", "CreateWindowExA", 0, true, {}, {}},
        FailedStart{
            "no_display_mode", "IDirectDraw2::SetDisplayMode", 0, true, {}, {"Couldn't Set Display Mode!"}},
        // The display's primary surface is the first made, the frame image's the second.
        FailedStart{"no_frame_image",
                    "IDirectDraw2::CreateSurface",
                    1,
                    true,
                    {},
                    {"Couldn't Create Bitmap Surface!"}},
        FailedStart{"load_refused", nullptr, 0, false, {"load", "release"}, {}}),
    [](const testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

TEST(RunGame, TheMessageHookTakesAMessageBeforeTheKeyTableAndTheKeyHook) {
    TestDir dir;
    s_takenMessage = WM_KEYDOWN;
    TestKeyBeforePass(1, 'A', true);
    TestKeyBeforePass(1, 'B', true);
    TestKeyBeforePass(3, VK_ESCAPE, true);
    ASSERT_EQ(RunTheGame(), 0);
    const std::vector<std::string> expected = {"load",  "frame",       "key 66 down",
                                               "frame", "key 27 down", "release"};
    EXPECT_EQ(s_calls, expected);
    EXPECT_FALSE(IsKeyDown('A'));
    EXPECT_TRUE(IsKeyDown('B'));
}

TEST(RunGame, AKeyMetWhileABoxOfAFrameIsUpReachesTheKeyTableAlone) {
    TestDir dir;
    s_boxAtFrame = 1;
    TestKeyDuringBox(0, VK_SPACE, true);
    TestKeyBeforePass(4, VK_ESCAPE, true);
    ASSERT_EQ(RunTheGame(), 0);
    const std::vector<std::string> expected = {"load", "frame", "key 27 down", "release"};
    EXPECT_EQ(s_calls, expected);
    EXPECT_TRUE(s_spaceDownInAFrame) << "the key table had Space for the frames after the box";
}

}  // namespace
