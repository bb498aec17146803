// platform_messages_test.cpp -- the window and message core on the test host: queue order and the
// quit, the close/destroy chain, key messages, the modal loop, the cursor counter, formatting,
// memory blocks and injected failures.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/hosts/testing/testhost.h"
#include "tests/support/platform_setup.h"

namespace {

// Drives the Win32-style calls through a simulated host and compares results, fetched messages and
// what the window procedure received. Most tests post or script input, then pull it with
// GetMessageA, PeekMessageA or RunMessageLoop, and dispatching carries it into RecordingProc,
// which logs it in s_seen and passes it to the default handling. Fetched messages and s_seen are
// two different views: sent messages such as WM_DESTROY show up only in the log. Keys, clock
// values and failures have to be scripted before the loop or call that meets them, and idle passes
// serve as the tests' unit of time.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Calls in the order the procedure was entered, whether the message was dispatched from the queue
// or sent straight to it.
std::vector<Seen> s_seen;
bool s_quitOnDestroy = true;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before the default handling, because that handling can re-enter this procedure:
    // WM_CLOSE leads to WM_DESTROY inside the same call. Recording afterwards would list the inner
    // messages first.
    s_seen.push_back({window, message, wParam, lParam});
    // The 7 is the exit code other tests look for to tell a quit caused by the window's
    // destruction from one they posted themselves with another code.
    if (message == WM_DESTROY && s_quitOnDestroy) PostQuitMessage(7);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
    return MakeTestWindow(RecordingProc);
}

// Reduces the log to message numbers so that a whole sequence can be compared in one expectation.
std::vector<UINT> Messages() {
    std::vector<UINT> out;
    for (auto& s : s_seen) out.push_back(s.message);
    return out;
}

// The loop the program runs, but ending after `limit` idle passes as well as on the quit.
int RunLoop(unsigned limit, unsigned* idle = nullptr) {
    // Counts the calls of the idle callback, including the one that returns false. A run stopped
    // by the limit therefore reports limit + 1, while a run stopped by a quit reports just the
    // passes made.
    unsigned passes = 0;
    int result = RunMessageLoop([&] { return ++passes <= limit; });
    if (idle) *idle = passes;
    return result;
}

TEST(PlatformQueue, PostedMessagesComeBeforeTheQuitInOrder) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    // Posted ahead of the five messages on purpose: the quit must still come out after them, so it
    // cannot be an ordinary entry in the queue.
    PostQuitMessage(3);
    for (UINT m = 0x400; m < 0x405; m++) ASSERT_TRUE(PostMessageA(window, m, m, 0));
    MSG msg;
    for (UINT m = 0x400; m < 0x405; m++) {
        ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
        EXPECT_EQ(msg.message, m);
        EXPECT_EQ(msg.hwnd, window);
    }
    // The return value 0 is what ends a message loop, yet the structure is still filled in, since
    // the exit code travels in wParam.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(PlatformQueue, PeekWithoutRemoveLeavesMessagesAndTheQuitPending) {
    HWND window = MakeWindow();
    PostMessageA(window, 0x401, 0, 0);
    PostQuitMessage(5);
    MSG msg;
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, 0x401u);
    }
    // Taking the one real message uncovers the quit, which the earlier peeks did not show although
    // it was already pending.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, WM_QUIT);
        EXPECT_EQ(msg.wParam, 5u);
    }
    // Only a removing peek uses up the quit; after it the queue is empty and the next peek fails.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// A second quit replaces the code of the first instead of queueing behind it, so one GetMessageA
// consumes both.
TEST(PlatformQueue, SeveralQuitsMergeIntoOneWithTheLastCode) {
    PostQuitMessage(1);
    PostQuitMessage(2);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(PlatformQueue, FiltersPickByWindowAndRangeButNeverHoldBackTheQuit) {
    HWND window = MakeWindow();
    // A message posted to no window belongs to the thread. Being the oldest, it would come first
    // if the filters below did not skip it.
    PostMessageA(nullptr, 0x500, 0, 0);
    PostMessageA(window, 0x100, 0, 0);
    PostMessageA(window, 0x300, 0, 0);
    MSG msg;
    // A range of 0 to 0 means no range filter, so only the window decides here.
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, 0x100u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0x200, 0x400, PM_REMOVE));
    EXPECT_EQ(msg.message, 0x300u);
    PostQuitMessage(0);
    // WM_QUIT lies outside 0x200 to 0x400 and has no window, yet it passes both filters. Otherwise
    // a filtered loop could not learn that it should end.
    ASSERT_TRUE(PeekMessageA(&msg, window, 0x200, 0x400, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);  // the thread message is still there
    EXPECT_EQ(msg.message, 0x500u);
    EXPECT_EQ(msg.hwnd, nullptr);
}

TEST(PlatformQueue, BadArgumentsAreRefused) {
    HWND window = MakeWindow();
    MSG msg;
    // The error value is -1, not 0, so a loop that only tests for nonzero would carry on after an
    // error.
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    // The address of a local variable gives a handle that is not null but belongs to no window,
    // which checks the lookup and not just a null test.
    int notAWindow = 0;
    EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(&notAWindow), 0, 0), -1);
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(&notAWindow), WM_CLOSE, 0, 0));
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    // From here the handle is stale: it once named a window, and both posting to it and destroying
    // it again must be refused.
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(PostMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_FALSE(DestroyWindow(window));
}

TEST(PlatformQueue, EmptyPeekMakesOneIdleCallToTheHostAndGetMessageNeverHangs) {
    HWND window = MakeWindow();
    MSG msg;
    // Each peek that finds nothing counts as one idle pass, even without removal, hence 2 after
    // two peeks.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(TestIdlePasses(), 2u);
    // Nothing will ever arrive: the host closes the window rather than block.
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(msg.hwnd, window);
}

TEST(PlatformWindow, CloseThroughDefaultHandlingDestroysTheWindowAndEndsTheLoop) {
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PlatformLiveObjects().windows, 1);
    PostMessageA(window, 0x401, 0, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, 0x402, 0, 0);   // still waiting when the window goes: dropped
    PostMessageA(nullptr, 0x403, 0, 0);  // for the thread: kept
    MSG msg;
    std::vector<UINT> fetched;
    int result;
    // The loop stops on 0 and on -1 alike; the check of result after it makes sure that the quit
    // ended it and not an error.
    while ((result = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        fetched.push_back(msg.message);
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(msg.wParam, 7u);
    // 0x402 is missing because dispatching WM_CLOSE destroyed its window first. 0x403 is still
    // fetched although the quit was already pending by then.
    EXPECT_EQ(fetched, (std::vector<UINT>{0x401, WM_CLOSE, 0x403}));
    // The two destroy messages were sent directly, so they appear here but not among the fetched
    // ones. 0x403 is the reverse: it has no window, so dispatching it reaches no procedure.
    EXPECT_EQ(Messages(), (std::vector<UINT>{0x401, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(PlatformLiveObjects().windows, 0);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(PlatformWindow, ClassesAndWindowsAreLookedUpAndRefusedSoundly) {
    WNDCLASSA windowClass = {};
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);  // no procedure, no name
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "Known";
    EXPECT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0);  // already there
    EXPECT_EQ(CreateWindowExA(0, "Unknown", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    // The count starts from now: the call above with the unknown class does not use it up, and the
    // next call fails even though its class is registered.
    TestFailCall("CreateWindowExA", 1);
    EXPECT_EQ(CreateWindowExA(0, "Known", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    HWND window = CreateWindowExA(0, "Known", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Refused and injected failures count as calls too: the unknown class, the injected failure
    // and the success make 3.
    EXPECT_EQ(TestCallCount("CreateWindowExA"), 3);
    EXPECT_EQ(GetFocus(), window);
    // Taking the focus away leaves the window alive, but GetFocus then reports none.
    TestSetFocus(false);
    EXPECT_EQ(GetFocus(), nullptr);
    TestFailCall("RegisterClassA", 1);
    // A fresh name, so that the refusal can only come from the injected failure and not from the
    // duplicate check.
    windowClass.lpszClassName = "Other";
    EXPECT_EQ(RegisterClassA(&windowClass), 0);
}

TEST(PlatformWindow, StockObjectsAndMetricsComeFromTheHost) {
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_NE(GetStockObject(GRAY_BRUSH), nullptr);
    TestSetScreenSize(1920, 1080);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    // The clock is 32 bits wide: 0xFFFFFFF0 + 0x20 is 0x100000010, of which 0x10 remains. Code
    // that compares times must cope with this.
    TestSetClock(0xFFFFFFF0u);
    TestAdvanceClock(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);  // wrapped
}

TEST(PlatformKeys, MessagesCarryTheKeyAndTheStateBits) {
    // The expected lParam is a sum of bits: 1 is the repeat count, 0x20000000 says Alt is held,
    // 0x40000000 that the key was already down, and 0x80000000 that it is going up. Releasing X
    // with Alt held gives all four, 0xE0000001. F10 alone is a system key without the Alt bit.
    struct Case {
        UINT key;
        bool down, altHeld, repeat;
        UINT message;
        uint32_t lParam;
    } cases[] = {
        {VK_LEFT, true, false, false, WM_KEYDOWN, 0x00000001u},
        {VK_LEFT, true, false, true, WM_KEYDOWN, 0x40000001u},
        {VK_LEFT, false, false, false, WM_KEYUP, 0xC0000001u},
        {'X', true, true, false, WM_SYSKEYDOWN, 0x20000001u},
        {'X', false, true, false, WM_SYSKEYUP, 0xE0000001u},
        {VK_MENU, true, true, true, WM_SYSKEYDOWN, 0x60000001u},
        {VK_F10, true, false, false, WM_SYSKEYDOWN, 0x00000001u},
    };
    HWND window = MakeWindow();
    // All keys are queued before any is read, so the reading loop also checks that their order
    // survives.
    for (auto& c : cases) PlatformPostKey((int)c.key, c.down, c.altHeld, c.repeat);
    MSG msg;
    for (auto& c : cases) {
        // A key-up right after its key's first down waits for one idle pass (an empty peek).
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Only a release may be held back; a key-down that needs a second peek is an error.
            EXPECT_FALSE(c.down) << c.key;
            ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        }
        EXPECT_EQ(msg.hwnd, window);
        EXPECT_EQ(msg.message, c.message) << c.key;
        EXPECT_EQ(msg.wParam, c.key);
        EXPECT_EQ((uint32_t)msg.lParam, c.lParam) << c.key;
        MSG copy = msg;
        EXPECT_TRUE(TranslateMessage(&msg));
        EXPECT_EQ(std::memcmp(&copy, &msg, sizeof msg), 0);  // nothing changed, nothing added
    }
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Any message other than a key message must make TranslateMessage report false.
    msg.message = WM_CLOSE;
    EXPECT_FALSE(TranslateMessage(&msg));
}

TEST(PlatformKeys, SystemKeysAreThoseWithAltHeldAndF10AndAltItself) {
    // F10 and Alt itself count as system keys even when altHeld is false; the other keys depend on
    // altHeld alone.
    struct Case {
        UINT virtualKey;
        bool altHeld;
        bool system;
    } cases[] = {
        {'A', false, false},      {'A', true, true},         {VK_F4, true, true},     {VK_F10, false, true},
        {VK_F9, false, false},    {VK_F11, false, false},    {VK_MENU, false, true},  {VK_MENU, true, true},
        {VK_SHIFT, false, false}, {VK_ESCAPE, false, false}, {VK_ESCAPE, true, true},
    };
    MakeWindow();
    MSG msg;
    for (const Case& c : cases) {
        PlatformPostKey((int)c.virtualKey, true, c.altHeld, false);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message == WM_SYSKEYDOWN, c.system)
            << "key 0x" << std::hex << c.virtualKey << " alt " << c.altHeld;
    }
}

TEST(PlatformKeys, ScriptedKeysArriveBeforeTheirPassAndTheClockSteps) {
    EXPECT_EQ(TestClock(), 0u);  // the test's clock starts at 0
    MakeWindow();
    TestSetClockStep(10);
    // Down before pass 2 and up 2 passes later, which is why the WM_KEYUP below arrives after 4
    // passes.
    TestTapBeforePass(2, 'A', 2);
    // The last argument holds Alt, so B arrives as WM_SYSKEYDOWN.
    TestKeyBeforePass(3, 'B', true, true);
    TestClockBeforePass(5, 1000);
    TestCloseBeforePass(6);
    std::vector<std::pair<UINT, unsigned>> arrivals;  // message, passes made before it
    std::vector<uint32_t> clockAtPass;
    RunMessageLoop(
        [&] {
            clockAtPass.push_back(timeGetTime());
            // The callback never asks to stop, so the loop depends on the scripted close, whose
            // default handling destroys the window and posts the quit.
            return true;
        },
        [&](const MSG& msg) {
            arrivals.push_back({msg.message, TestIdlePasses()});
        });
    EXPECT_EQ(arrivals, (std::vector<std::pair<UINT, unsigned>>{
                            {WM_KEYDOWN, 2}, {WM_SYSKEYDOWN, 3}, {WM_KEYUP, 4}, {WM_CLOSE, 6}}));
    // The step is added before each pass, so pass 0 reads 10 and pass 4 reads 50. The value set
    // for pass 5 is read as exactly 1000, with no step on top.
    EXPECT_EQ(clockAtPass, (std::vector<uint32_t>{10, 20, 30, 40, 50, 1000}));
    EXPECT_FALSE(TestRanOut());
}

// The program reads which keys are down once a pass. Key events that all arrive before one pass
// still leave each press seen down by exactly one pass (or more, while held), then up; a held key's
// repeats and its release change nothing of that.
TEST(PlatformKeys, EveryPressIsSeenByAPassEvenWhenItsReleaseCameWithIt) {
    struct Event {
        char key;
        char what;  // 'd' down, 'u' up, 'r' a repeat
        unsigned pass;
    };
    // A release waits until a pass has seen its press, and events behind it wait too. In "two
    // taps" A's release holds back B, so pass 2 sees A and pass 3 sees B. In "down-up-down" the
    // release and second press both land between passes 2 and 3, so no gap shows. When the press
    // was seen earlier, as in "held, up", nothing waits.
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::string seen;  // the keys down at passes 0 to 5, one letter each, '.' for none
    } cases[] = {
        {"down-up", {{'A', 'd', 2}, {'A', 'u', 2}}, "..A..."},
        {"down-up-down", {{'A', 'd', 2}, {'A', 'u', 2}, {'A', 'd', 2}}, "..AAAA"},
        {"down-up-down-up", {{'A', 'd', 2}, {'A', 'u', 2}, {'A', 'd', 2}, {'A', 'u', 2}}, "..AA.."},
        {"down-repeat-up", {{'A', 'd', 2}, {'A', 'r', 2}, {'A', 'u', 2}}, "..A..."},
        {"held, repeats, up", {{'A', 'd', 1}, {'A', 'r', 3}, {'A', 'r', 3}, {'A', 'u', 3}}, ".AA..."},
        {"held, up", {{'A', 'd', 1}, {'A', 'u', 3}}, ".AA..."},
        {"two taps", {{'A', 'd', 2}, {'A', 'u', 2}, {'B', 'd', 2}, {'B', 'u', 2}}, "..AB.."},
        {"two overlapping", {{'A', 'd', 2}, {'B', 'd', 2}, {'A', 'u', 2}, {'B', 'u', 2}}, "..X..."},
    };
    // Static so that the window procedure below can reach it without a capture; a lambda with
    // captures would not convert to a plain function pointer.
    static bool down[256];
    MakeTestWindow([](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_KEYDOWN || message == WM_KEYUP) down[wParam] = message == WM_KEYDOWN;
        return DefWindowProcA(window, message, wParam, lParam);
    });
    for (const Case& c : cases) {
        // Each case starts with every key up, at the next pass the host counts.
        unsigned first = TestIdlePasses();
        for (const Event& e : c.events) {
            if (e.what == 'r')
                TestRepeatBeforePass(first + e.pass, (UINT)e.key);
            else
                TestKeyBeforePass(first + e.pass, (UINT)e.key, e.what == 'd');
        }
        std::string seen;
        RunMessageLoop([&] {
            // X stands for both keys down at once, which separates overlapping presses from
            // consecutive ones.
            seen += down['A'] && down['B'] ? 'X' : down['A'] ? 'A' : down['B'] ? 'B' : '.';
            return seen.size() < 6;
        });
        EXPECT_EQ(seen, c.seen) << c.name;
        // Needed because "down-up-down" ends with A still held; without the reset the next case
        // would start with it down.
        down['A'] = down['B'] = false;
    }
}

TEST(PlatformKeys, APassLimitClosesTheWindowOfAProgramThatNeverEnds) {
    MakeWindow();
    // Well below the 1000 passes given to RunLoop, so the host's close must be what ends the run.
    // That close goes through WM_DESTROY, hence the result 7, and it comes in place of a 51st
    // pass.
    TestSetPassLimit(50);
    unsigned idle = 0;
    EXPECT_EQ(RunLoop(1000, &idle), 7);
    EXPECT_EQ(idle, 50u);
    EXPECT_TRUE(TestRanOut());
}

// While a box is up its scripted keys reach the window procedure; the quit stays pending.
TEST(PlatformBox, ModalLoopDispatchesWaitingMessagesAndRecordsTheBox) {
    HWND window = MakeWindow();
    PostMessageA(window, 0x401, 0, 0);
    PostQuitMessage(9);
    // The first argument is the number of the box, from 0: Escape arrives during the first box and
    // F5 during the second.
    TestKeyDuringBox(0, VK_ESCAPE, true);
    TestKeyDuringBox(1, VK_F5, true);
    EXPECT_EQ(MessageBoxA(GetFocus(), "Game Failed.", "Couldn't Set Display Mode!", MB_OK), IDOK);
    EXPECT_EQ(Messages(), (std::vector<UINT>{0x401, WM_KEYDOWN}));
    EXPECT_EQ(s_seen[1].wParam, VK_ESCAPE);
    // Without focus GetFocus gives null, so the second box has no owner; its scripted key must
    // reach the window all the same.
    TestSetFocus(false);
    EXPECT_EQ(MessageBoxA(GetFocus(), nullptr, nullptr, MB_ICONERROR), IDOK);
    EXPECT_EQ(s_seen.back().wParam, VK_F5);
    ASSERT_EQ(TestBoxes().size(), 2u);
    EXPECT_EQ(TestBoxes()[0].text, "Game Failed.");
    EXPECT_EQ(TestBoxes()[0].title, "Couldn't Set Display Mode!");
    EXPECT_EQ(TestBoxes()[0].type, MB_OK);
    EXPECT_TRUE(TestBoxes()[0].hadFocusOwner);
    // Null text is recorded as an empty string, and a null title becomes "Error".
    EXPECT_EQ(TestBoxes()[1].text, "");
    EXPECT_EQ(TestBoxes()[1].title, "Error");
    EXPECT_FALSE(TestBoxes()[1].hadFocusOwner);
    MSG msg;
    // The quit outlived both boxes with its code intact; had a modal loop swallowed it, the
    // program's own loop would not end.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 9u);
}

TEST(PlatformBox, AWindowClosedDuringABoxIsDestroyedThere) {
    MakeWindow();
    PlatformPostClose();
    // The box has no owner, yet its loop dispatches the close to the window. The quit posted by
    // the destruction is left for the caller's loop.
    MessageBoxA(nullptr, "text", "title", MB_OK);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(PlatformLiveObjects().windows, 0);
    MSG msg;
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
}

TEST(PlatformCursor, CounterShowsAtZeroOrMoreAndTellsTheHostOnlyOnChanges) {
    EXPECT_EQ(PlatformCursorCount(), 0);
    EXPECT_TRUE(TestCursorVisible());
    // ShowCursor returns the new count. The third call raises it from -2 to -1, which is still
    // hidden: each hide needs its own show before the cursor returns.
    int expected[] = {-1, -2, -1, 0, 1};
    BOOL calls[] = {FALSE, FALSE, TRUE, TRUE, TRUE};
    bool visible[] = {false, false, false, true, true};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(ShowCursor(calls[i]), expected[i]);
        EXPECT_EQ(TestCursorVisible(), visible[i]) << i;
    }
    EXPECT_EQ(PlatformCursorCount(), 1);
}

TEST(PlatformFormat, ConversionsFlagsAndWidths) {
    char buffer[1024];
    // Each entry formats into the same buffer and then copies it into got. This works because the
    // elements of a braced list are initialised in order, each copy being made before the next
    // call overwrites the buffer.
    struct Case {
        std::string got, want;
    } cases[] = {
        {(wsprintfA(buffer, "%d Frames for %d Seconds = %d FPS.", INT_MAX, 4294967, 500), buffer),
         "2147483647 Frames for 4294967 Seconds = 500 FPS."},
        {(wsprintfA(buffer, "%d Frames for %d Seconds = %d FPS.", (int)4294967295u, 0, 0), buffer),
         "-1 Frames for 0 Seconds = 0 FPS."},
        {(wsprintfA(buffer, "%i|%u|%x|%X", INT_MIN, 4294967295u, 0xBEEFu, 0xBEEFu), buffer),
         "-2147483648|4294967295|beef|BEEF"},
        {(wsprintfA(buffer, "[%5d][%-5d][%05d][%-05d][%05d]", 42, 42, 42, 42, -42), buffer),
         "[   42][42   ][00042][42   ][-0042]"},
        {(wsprintfA(buffer, "[%s][%6s][%-6s][%.2s][%c%c]", "ab", "ab", "ab", "abc", 'x', 'y'), buffer),
         "[ab][    ab][ab    ][ab][xy]"},
        {(wsprintfA(buffer, "[%.3d][%5.3x][%-6.2d]", 42, 255, -7), buffer), "[042][  0ff][-07   ]"},
        {(wsprintfA(buffer, "%ld %lu %lx %%", (long)-5, (unsigned long)7, (unsigned long)255), buffer),
         "-5 7 ff %"},
        {(wsprintfA(buffer, "%s %q end %", (const char*)nullptr), buffer), "(null) %q end %"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
    // The return value counts the characters written without the terminating zero.
    EXPECT_EQ(wsprintfA(buffer, "%d Frames", 12), 9);
}

TEST(PlatformFormat, OutputNeverPassesTheLimitOf1024Bytes) {
    // Filled with a marker far past the limit, so that a write beyond byte 1023 shows up as a
    // changed '#'.
    std::vector<char> buffer(4096, '#');
    std::string longText(3000, 'a');
    int length = wsprintfA(buffer.data(), "%s%s", longText.c_str(), longText.c_str());
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#');
    // Here a single conversion's padding exceeds the limit, so the cut must apply inside a field
    // as well as between arguments.
    length = wsprintfA(buffer.data(), "%2000d", 1);
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(buffer[1024], '#');
}

TEST(PlatformMemory, BlocksAreZeroedOnRequestAndCounted) {
    auto* block = static_cast<uint8_t*>(GlobalAlloc(GPTR, 300));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 300; i++) ASSERT_EQ(block[i], 0) << i;
    // A size of zero still yields a real block, which is counted and has to be freed.
    void* other = GlobalAlloc(GMEM_FIXED, 0);
    EXPECT_NE(other, nullptr);
    EXPECT_EQ(PlatformLiveObjects().globalBlocks, 2);
    EXPECT_EQ(GlobalFree(block), nullptr);
    // GlobalFree reports failure by returning the handle it was given, and success by returning
    // null.
    EXPECT_EQ(GlobalFree(block), block);  // not ours any more: refused, not freed twice
    EXPECT_EQ(GlobalFree(other), nullptr);
    EXPECT_EQ(PlatformLiveObjects().globalBlocks, 0);
    TestFailCall("GlobalAlloc", 1);
    EXPECT_EQ(GlobalAlloc(GPTR, 16), nullptr);
    // The injected failure covered one call only, so this request for 2 to the 40th bytes is
    // refused for its size. Neither failure may raise the block count.
    EXPECT_EQ(GlobalAlloc(GPTR, (size_t)1 << 40), nullptr);
    EXPECT_EQ(PlatformLiveObjects().globalBlocks, 0);
}

TEST(PlatformFaults, AFailureLastsForTheGivenNumberOfCallsOrForever) {
    HWND window = MakeWindow();
    // Failures start at the first call from now and last for 2 calls, so the third post goes
    // through.
    TestFailCall("PostMessageA", 1, 2);
    EXPECT_FALSE(PostMessageA(window, 0x401, 0, 0));
    EXPECT_FALSE(PostMessageA(window, 0x401, 0, 0));
    EXPECT_TRUE(PostMessageA(window, 0x401, 0, 0));
    // A length of -1 never runs out. The failing boxes return 0 and are not recorded; the 0, 0
    // call further down lifts the failure.
    TestFailCall("MessageBoxA", 1, -1);
    for (int i = 0; i < 3; i++) EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), 0);
    EXPECT_TRUE(TestBoxes().empty());
    TestFailCall("MessageBoxA", 0, 0);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), IDOK);
    EXPECT_EQ(TestCallCount("PostMessageA"), 3);
    EXPECT_EQ(TestCallCount("MessageBoxA"), 4);
    // A known call that was not made counts 0, unlike an unknown name, which ends the process.
    EXPECT_EQ(TestCallCount("DirectSoundCreate"), 0);
}

// A misspelt name would otherwise inject nothing, and the test meant to see a failure would pass.
TEST(PlatformFaultsDeathTest, ANameThatIsNoPlatformCallEndsTheTest) {
    // The death check runs the statement in a child process and matches the pattern against its
    // error output. The name differs from the real call only in the case of one letter, so the
    // lookup must be case-sensitive.
    EXPECT_DEATH(TestFailCall("IDirectDrawSurface::Bltfast", 1),
                 "no platform call .*\"IDirectDrawSurface::Bltfast\"");
    // Counting checks names as well; otherwise a misspelt name would read as 0 calls and satisfy a
    // test expecting none.
    EXPECT_DEATH(TestCallCount("NeverCalled"), "NeverCalled");
}

}  // namespace
