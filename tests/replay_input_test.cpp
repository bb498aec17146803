// replay_input_test.cpp -- the mouse and typed text recorded and played back: a small program on
// the test host whose frames show where the mouse is, what its buttons and wheel did and what was
// typed is recorded in a child process and played back here to the same frames; the recording
// holds the mouse's and the text's records, long text split between characters; a program that
// reads them differently is caught at its first differing frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/program.h"
#include "display/device.h"
#include "display/image.h"
#include "platform/core/replay_format.h"
#include "platform/hosts/testing/testhost.h"
#include "platform/start/recording.h"
#include "tests/support/files.h"
#include "tests/support/platform_setup.h"
#include "tests/support/playback.h"

namespace {

constexpr const char* kVersion = "input-test";

struct Seen {
    int x = 0, y = 0, buttons = 0, wheel = 0;
    std::string typed;
};
Seen s_seen;
bool s_readsWheelBackwards = false;  // the changed program the replay must catch

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            s_seen.x = GET_X_LPARAM(lParam);
            s_seen.y = GET_Y_LPARAM(lParam);
            s_seen.buttons = (int)(wParam & (MK_LBUTTON | MK_RBUTTON));
            return 0;
        case WM_MOUSEWHEEL:
            s_seen.wheel += (s_readsWheelBackwards ? -1 : 1) * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            return 0;
        case WM_CHAR:
            s_seen.typed.push_back((char)wParam);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// What the program saw, drawn: a mark at the mouse (its colour the buttons held), a bar as long as
// the wheel's notches, a row of marks for each character typed.
void DrawFrame() {
    ClearImage(g_backImage);
    ClipRect mark = {s_seen.x, s_seen.y, s_seen.x + 4, s_seen.y + 4};
    FillImageRect(g_backImage, 1 + s_seen.buttons, &mark);
    ClipRect bar = {0, 400, 10 + 10 * s_seen.wheel, 404};
    FillImageRect(g_backImage, 5, &bar);
    for (size_t i = 0; i < s_seen.typed.size(); i++) {
        int top = (unsigned char)s_seen.typed[i] % 64 * 2;
        ClipRect letter = {(int)i * 8, 300 + top, (int)i * 8 + 6, 302 + top};
        FillImageRect(g_backImage, 6, &letter);
    }
    PresentFrame();
}

// The program's loop on a window of Procedure's that asks for text, a frame each idle pass.
int RunProgram() {
    s_seen = Seen{};
    g_mainWindow = MakeTestWindow(Procedure);
    if (!g_mainWindow || !InitDisplay()) return 1;
    g_backImage = CreateImage(640, 480);
    ImmAssociateContextEx(g_mainWindow, nullptr, IACE_DEFAULT);
    MSG msg;
    int status = 0;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                status = (int)msg.wParam;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            DrawFrame();
        }
    }
    DestroyImage(g_backImage);
    g_backImage = nullptr;
    ShutdownDisplay(kShutdownQuietly);
    g_mainWindow = nullptr;
    return status;
}

void Script() {
    TestSetClockStep(16);
    TestMouseBeforePass(3, kMouseMove, 100, 120);
    TestMouseBeforePass(5, kMouseLeftDown, 100, 120, kMouseHeldLeft);
    TestMouseBeforePass(6, kMouseMove, 200, 50, kMouseHeldLeft);
    TestMouseBeforePass(7, kMouseMove, -5, 60, kMouseHeldLeft);  // dragged past the edge
    TestMouseBeforePass(8, kMouseLeftUp, 0, 60);
    TestMouseBeforePass(9, kMouseWheel, 0, 60, 0, 240);
    TestMouseBeforePass(10, kMouseWheel, 0, 60, 0, -120);
    TestMouseBeforePass(11, kMouseRightDown, 639, 479, kMouseHeldRight);
    TestMouseBeforePass(12, kMouseRightUp, 639, 479);
    TestKeyBeforePass(14, 'H', true);
    TestTextBeforePass(14, "H");
    TestKeyBeforePass(14, 'H', false);
    TestTextBeforePass(16, "\xC3\xA9t\xC3\xA9!");  // accents dropped
    TestKeyBeforePass(18, VK_BACK, true);
    std::string longText;
    for (int i = 0; i < 100; i++) longText += "a\xE2\x82\xAC";  // 400 bytes, a cut falls mid-character
    TestTextBeforePass(20, longText.c_str());
    TestKeyBeforePass(24, VK_ESCAPE, true);
}

int RecordInChild(const std::string& path) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::freopen("record-stderr.txt", "w", stderr);
        std::string error;
        if (!ReplayStartRecording(path.c_str(), kVersion, &error)) _exit(70);
        Script();
        _exit(ReplayFinish(RunProgram(), stdout));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PlayBack(const std::string& path, std::string* line) {
    return PlayRecording(path, ReplayMode::kPlay, kVersion, RunProgram, line);
}

TEST(ReplayInput, TheMouseAndTypedTextPlayBackFrameForFrame) {
    TestDir dir;
    ASSERT_EQ(RecordInChild("run.rec"), 0) << ReadFile("record-stderr.txt");
    std::string bytes = ReadFile("run.rec"), error;
    Recording recording;
    ASSERT_TRUE(ParseRecording((const uint8_t*)bytes.data(), bytes.size(), &recording, &error)) << error;
    size_t mice = 0, texts = 0;
    std::string typed;
    for (const RecordedInput& in : recording.input) {
        mice += in.mouse;
        texts += !in.text.empty();
        typed += in.text;
        EXPECT_LE(in.text.size(), kMaxRecordedText);
    }
    EXPECT_EQ(mice, 9u);
    EXPECT_GE(texts, 4u) << "the long text in records of at most 255 bytes";
    EXPECT_NE(typed.find("a\xE2\x82\xAC"
                         "a\xE2\x82\xAC"),
              std::string::npos);

    std::string line;
    EXPECT_EQ(PlayBack("run.rec", &line), 0) << line;
    EXPECT_EQ(line, "replay: every frame matched (" + std::to_string(recording.frameCount) + " frames)\n");
    // What the program saw, played back: the drag let go at the edge, two notches less one, and
    // the text with its accents dropped and the Backspace's own character.
    EXPECT_EQ(s_seen.x, 639);
    EXPECT_EQ(s_seen.wheel, 1);
    EXPECT_EQ(s_seen.typed.substr(0, 5),
              "Ht!\b"
              "a");
    EXPECT_EQ(s_seen.typed.size(), 4u + 100u);
}

TEST(ReplayInput, AProgramThatReadsTheMouseDifferentlyIsCaught) {
    TestDir dir;
    ASSERT_EQ(RecordInChild("run.rec"), 0) << ReadFile("record-stderr.txt");
    s_readsWheelBackwards = true;
    std::string line;
    EXPECT_EQ(PlayBack("run.rec", &line), 1) << line;
    EXPECT_NE(line.find("after the mouse's wheel at (0, 60)"), std::string::npos) << line;
}

}  // namespace
