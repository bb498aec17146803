// testing.h -- a game tested frame by frame on the scripted test host, as the engine's own tests
// run the demo: keys delivered before chosen idle passes, a clock the test drives, every frame
// presented captured with its palette, every message box recorded instead of shown. TestRunGame
// runs the game's WinMain on it. A game's tests link the engine and the test host in place of the
// SDL start and host (SeaScroll::Testing, or pkg-config sea-scroll-testing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// An idle pass is counted each time PeekMessageA finds the queue empty; pass 0 is the first.
// Scripted events for pass k are posted just before it, so they are handled before it runs.
// Events scripted for the same pass are posted in the order the script gave them.
void TestKeyBeforePass(unsigned pass, UINT virtualKey, bool down, bool alt = false);
// A press: down before pass k, up before pass k + held (held 0: both before pass k, and pass k
// still sees the key down, since the platform holds the release back for one pass).
void TestTapBeforePass(unsigned pass, UINT virtualKey, unsigned held = 1);
// A repeat key-down (auto-repeat) before pass k.
void TestRepeatBeforePass(unsigned pass, UINT virtualKey);
// The mouse before pass k, as the game's window hears it: message is WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP or WM_MOUSEWHEEL, at x, y
// in the picture's own pixels (whatever the window's size), with the buttons and keys held after it
// (MK_LBUTTON, MK_SHIFT... as the message's wParam has them) and, for the wheel, its turn (120 a
// notch, away from the player positive). Another message ends the test with a line.
void TestMouseMessageBeforePass(unsigned pass, UINT message, int x, int y, WPARAM held = 0, int wheel = 0);
// Text typed before pass k, as UTF-8: the window hears a WM_CHAR for each character.
void TestTextBeforePass(unsigned pass, const char* utf8);
// The window gains or loses the focus as pass k is counted, as a clock setting for it applies.
void TestFocusBeforePass(unsigned pass, bool focus);
// Whether the game asked for typed text (ImmAssociateContextEx) and has not ended it.
bool TestTakesText();
// The window's close button before pass k.
void TestCloseBeforePass(unsigned pass);
// Set the clock to ms just before pass k.
void TestClockBeforePass(unsigned pass, uint32_t ms);
// After this many idle passes the host closes the window itself, so no script can hang a test
// (and, should the program not end, posts a quit 1000 passes later). The default is 100000.
// TestRanOut() tells whether that happened. GetMessageA waiting on an empty queue gets a close too.
void TestSetPassLimit(unsigned passes);
bool TestRanOut();
unsigned TestIdlePasses();

// Events posted while message box k (0 = the first box shown) is up, dispatched by its modal loop.
void TestKeyDuringBox(unsigned box, UINT virtualKey, bool down);

// The clock, in milliseconds, starting at 0 and wrapping at 2^32. Counting an idle pass first
// advances it by the step (default 0), then applies a TestClockBeforePass for that pass, so pass k
// runs at (k + 1) * step when nothing else moves the clock.
void TestSetClock(uint32_t ms);
void TestAdvanceClock(uint32_t ms);
void TestSetClockStep(uint32_t msPerPass);
uint32_t TestClock();

// Frames handed to the host by Flip, in order.
struct TestFrame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height indexes, row after row, no padding
    PALETTEENTRY palette[256] = {};
    unsigned pass = 0;  // the idle pass during which it was presented (0 also before the first)
    uint8_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};
const std::vector<TestFrame>& TestFrames();
// Off: frames are not captured; instead each is expanded through its palette into a 32-bit buffer
// (0xAARRGGBB, no padding) kept by the host, as a real host does on every present. Default on.
void TestSetFrameCapture(bool capture);
const std::vector<uint32_t>& TestExpandedFrame();

// Message boxes, in the order they were shown. Each box's title and text also go to stderr as one
// line. While a box is up, the events scripted for it are posted and the waiting messages
// dispatched to the window, as the platform's modal loop does; then the box returns IDOK.
struct TestBox {
    std::string text;
    std::string title;
    unsigned type = 0;
    bool hadFocusOwner = false;  // whether the owner passed was the focus window (non-null)
    unsigned pass = 0;
    int cursorCount = 0;  // the ShowCursor counter while the box is up (shown at 0 or more)
    int gdiFlips = 0;     // FlipToGDISurface calls made before the box, over the whole run
};
const std::vector<TestBox>& TestBoxes();
// Drops the boxes recorded so far (numbering for TestKeyDuringBox starts again), and sets whether
// later boxes are also written to standard error (the default). Fuzz targets keep quiet.
void TestForgetBoxes(bool echo = true);

// The program's own entry point, which the game defines.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

// Runs the game's WinMain on the test host once, as a real start does, and returns its result.
// The engine's state lives for the process: a test runs the game once per process.
inline int TestRunGame() {
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}
