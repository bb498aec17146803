// sdl_host_test.cpp -- the SDL host on SDL's dummy and disk drivers: the key table, key and window
// events into messages, frames read back with their palette and letterbox, message boxes without a
// display, and audio pulled into the disk driver's file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/expand.h"
#include "platform/hosts/host.h"
#include "platform/platform.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/sdl/sdl_input_keys.h"
#include "platform/hosts/sdl/sdl_present_fit.h"
#include "tests/support/files.h"
#include "tests/support/platform_setup.h"

namespace {

// ---- keys ----

struct KeyCase {
    SDL_Scancode scancode;
    UINT virtualKey;  // 0: dropped
};

TEST(SdlKeys, ScancodesMapToVirtualKeysAtTheEdgesOfEveryRun) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, 'A'},
        {SDL_SCANCODE_M, 'M'},
        {SDL_SCANCODE_Z, 'Z'},
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F1, VK_F1},
        {SDL_SCANCODE_F4, VK_F4},
        {SDL_SCANCODE_F5, VK_F5},
        {SDL_SCANCODE_F10, VK_F10},
        {SDL_SCANCODE_F12, VK_F12},
        {SDL_SCANCODE_LEFT, VK_LEFT},
        {SDL_SCANCODE_UP, VK_UP},
        {SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDL_SCANCODE_DOWN, VK_DOWN},
        {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_SPACE, VK_SPACE},
        {SDL_SCANCODE_TAB, VK_TAB},
        {SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDL_SCANCODE_INSERT, VK_INSERT},
        {SDL_SCANCODE_DELETE, VK_DELETE},
        {SDL_SCANCODE_HOME, VK_HOME},
        {SDL_SCANCODE_END, VK_END},
        {SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
        {SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDL_SCANCODE_RCTRL, VK_CONTROL},
        {SDL_SCANCODE_LALT, VK_MENU},
        {SDL_SCANCODE_RALT, VK_MENU},
        {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_1, 0x61},
        {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_PAUSE, VK_PAUSE},
        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
        // Just past the runs, and keys the program has no code for.
        {SDL_SCANCODE_F13, 0},
        {SDL_SCANCODE_KP_PERIOD, 0},
        {SDL_SCANCODE_LGUI, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_NONUSBACKSLASH, 0},
        {(SDL_Scancode)(SDL_NUM_SCANCODES - 1), 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(VirtualKeyFromScancode(c.scancode), c.virtualKey)
            << "scancode " << c.scancode << " (" << SDL_GetScancodeName(c.scancode) << ")";
    }
}

// ---- events into messages ----

struct Posted {
    UINT message;
    WPARAM key;
    LPARAM bits;
};

// Everything waiting in the queue, taken out. A key-up right after its key's down waits for an
// idle pass, that is, for one empty peek: only a second empty one in a row ends the queue.
std::vector<Posted> TakeMessages() {
    std::vector<Posted> out;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) || PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        out.push_back({msg.message, msg.wParam, msg.lParam});
    return out;
}

void PushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod, Uint8 repeat) {
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.windowID = SDL_GetWindowID(SdlHostWindow());
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushWindowEvent(Uint8 what) {
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(SdlHostWindow());
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = MakeTestWindow();
        if (!window_) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
        TakeMessages();
    }
    void TearDown() override {
        if (window_) DestroyWindow(window_);
        SDL_Quit();
    }
    HWND window_ = nullptr;
};

TEST_F(SdlEvents, KeysArriveAsKeyMessagesWithTheirSystemAndRepeatBits) {
    const LPARAM kAlt = 1 << 29, kWasDown = 1 << 30, kUp = (LPARAM)(1u << 31);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, KMOD_NONE, 1);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LEFT, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LGUI, KMOD_LGUI, 0);  // no code: dropped
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RALT, KMOD_RALT, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F4, KMOD_RALT, 0);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RALT, KMOD_NONE, 0);
    PushKey(SDL_KEYUP, SDL_SCANCODE_F4, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F10, KMOD_NONE, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_NUM, 0);
    const Posted want[] = {
        {WM_KEYDOWN, VK_LEFT, 1},
        {WM_KEYDOWN, VK_LEFT, 1 | kWasDown},
        {WM_KEYUP, VK_LEFT, 1 | kWasDown | kUp},
        {WM_SYSKEYDOWN, VK_MENU, 1 | kAlt},
        {WM_SYSKEYDOWN, VK_F4, 1 | kAlt},
        {WM_SYSKEYUP, VK_MENU, 1 | kAlt | kWasDown | kUp},
        {WM_KEYUP, VK_F4, 1 | kWasDown | kUp},
        {WM_SYSKEYDOWN, VK_F10, 1},
        {WM_KEYDOWN, VK_RETURN, 1},
    };
    std::vector<Posted> got = TakeMessages();
    ASSERT_EQ(got.size(), std::size(want));
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].message, want[i].message) << "message " << i;
        EXPECT_EQ(got[i].key, want[i].key) << "message " << i;
        EXPECT_EQ(got[i].bits, want[i].bits) << "message " << i;
    }
}

TEST_F(SdlEvents, CloseButtonAndSignalsEachAskToCloseOnce) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    std::vector<Posted> got = TakeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_CLOSE);

    // Ctrl-C and SIGTERM reach the program through SDL's own handlers, as a close request.
    const char* noHandlers = std::getenv("SDL_NO_SIGNAL_HANDLERS");
    if (noHandlers && std::strcmp(noHandlers, "1") == 0)
        GTEST_SKIP() << "SDL was told to leave signals alone";
    for (int signal : {SIGINT, SIGTERM}) {
        std::raise(signal);
        got = TakeMessages();
        ASSERT_EQ(got.size(), 1u) << "signal " << signal;
        EXPECT_EQ(got[0].message, WM_CLOSE);
    }
}

TEST_F(SdlEvents, AfterACloseRequestBoxesOnlyGoToStandardError) {
    // Before: the box is tried (the dummy driver cannot show it, and says why).
    testing::internal::CaptureStderr();
    HostMessageBox("Game Failed.", "Couldn't LoadBitmap", MB_OK);
    std::string before = testing::internal::GetCapturedStderr();
    EXPECT_NE(before.find("the box could not be shown"), std::string::npos) << before;
    // A close request still waiting in SDL's queue counts, as does one already taken.
    for (bool taken : {false, true}) {
        if (!taken) PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        testing::internal::CaptureStderr();
        EXPECT_EQ(HostMessageBox("Game Failed.", "Couldn't LoadPalette", MB_OK), IDOK);
        // Not even the reason: no box was tried. The box's own line is the program's (common/report.h).
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "taken: " << taken;
        if (!taken) {
            std::vector<Posted> got = TakeMessages();
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].message, WM_CLOSE);
        }
    }
}

TEST_F(SdlEvents, AltEnterIsTheHostsOwnAndSwitchesFullScreenBothWays) {
    SDL_Window* window = SdlHostWindow();
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    for (bool fullscreenAfter : {false, true}) {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT, 0);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 0);
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1);  // held: no second switch
        PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT, 0);
        PushKey(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE, 0);
        std::vector<Posted> got = TakeMessages();
        // Only the Alt key reaches the program; the Return is the host's, down and up.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].key, (WPARAM)VK_MENU);
        EXPECT_EQ(got[1].key, (WPARAM)VK_MENU);
        EXPECT_EQ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, fullscreenAfter);
    }
    // Return without Alt is the program's.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, 0);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_NONE, 0);
    std::vector<Posted> got = TakeMessages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, (UINT)WM_KEYDOWN);
    EXPECT_EQ(got[0].key, (WPARAM)VK_RETURN);
}

TEST_F(SdlEvents, FocusFollowsTheWindowEvents) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    TakeMessages();
    EXPECT_EQ(GetFocus(), window_);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    TakeMessages();
    EXPECT_EQ(GetFocus(), nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    TakeMessages();
    EXPECT_EQ(GetFocus(), window_);
}

// ---- game controllers, through SDL's virtual joysticks ----

// ---- what waits for the window's first frame

void ShowAFrame() {
    std::vector<uint8_t> frame(640 * 480, 0);
    HostPalette palette{};
    palette.changed = true;
    HostPresent(frame.data(), 640, 640, 480, palette);
}

TEST_F(SdlEvents, TheControllersAndThePointersHidingWaitForTheFirstFrame) {
    HostSetCursorVisible(false);
    TakeMessages();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    ShowAFrame();
    TakeMessages();
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // Once started, the pointer follows the program's asking at once.
    HostSetCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SdlEvents, AProgramWaitingForInputWithoutAFrameHearsTheControllers) {
    HostSetCursorVisible(false);
    HostWaitEvents();
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

class SdlGamepad : public SdlEvents {
protected:
    // The controllers start once the window has shown its first frame, as a game's does at once.
    void SetUp() override {
        SdlEvents::SetUp();
        if (IsSkipped()) return;
        ShowAFrame();
        TakeMessages();
    }
    // A controller plugged in: the host opens it when it hears it was added.
    SDL_Joystick* Plug() {
        // The dummy driver's window never has the focus; a controller is heard without it only so.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        EXPECT_TRUE(TakeMessages().empty());
        return joystick;
    }
    static void Unplug(SDL_Joystick* joystick) {
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); i++)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // The key messages since the last look, as "+KEY" for down and "-KEY" for up.
    static std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (const Posted& p : TakeMessages()) {
            const char* name = p.key == VK_LEFT     ? "LEFT"
                               : p.key == VK_RIGHT  ? "RIGHT"
                               : p.key == VK_UP     ? "UP"
                               : p.key == VK_DOWN   ? "DOWN"
                               : p.key == VK_F1     ? "F1"
                               : p.key == VK_F4     ? "F4"
                               : p.key == VK_F5     ? "F5"
                               : p.key == VK_ESCAPE ? "ESCAPE"
                                                    : "?";
            bool down = p.message == WM_KEYDOWN || p.message == WM_SYSKEYDOWN;
            out.push_back(std::string(down ? "+" : "-") + name);
        }
        return out;
    }
};

using KeyList = std::vector<std::string>;

TEST_F(SdlGamepad, ButtonsAndTheLeftStickBecomeKeys) {
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    struct Step {
        const char* name;
        int button;  // or -1
        int axis;    // or -1
        int value;   // the button's state or the axis's position
        KeyList want;
    } steps[] = {
        {"D-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 1, {"+LEFT"}},
        {"D-pad left let go", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0, {"-LEFT"}},
        {"D-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 1, {"+RIGHT"}},
        {"D-pad up as well", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 1, {"+UP"}},
        {"D-pad right let go", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0, {"-RIGHT"}},
        {"D-pad up let go", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0, {"-UP"}},
        {"D-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 1, {"+DOWN"}},
        {"D-pad down let go", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, {"-DOWN"}},
        {"stick a little left: the dead zone", -1, SDL_CONTROLLER_AXIS_LEFTX, -12000, {}},
        {"stick right inside the dead zone", -1, SDL_CONTROLLER_AXIS_LEFTX, 16000, {}},
        {"stick hard left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32768, {"+LEFT"}},
        {"stick across to the right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767, {"-LEFT", "+RIGHT"}},
        {"stick back to the middle", -1, SDL_CONTROLLER_AXIS_LEFTX, 0, {"-RIGHT"}},
        {"stick up", -1, SDL_CONTROLLER_AXIS_LEFTY, -20000, {"+UP"}},
        {"stick down", -1, SDL_CONTROLLER_AXIS_LEFTY, 20000, {"-UP", "+DOWN"}},
        {"D-pad down with the stick down: no second press", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 1, {}},
        {"stick at rest, D-pad still down", -1, SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
        {"D-pad down let go at last", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0, {"-DOWN"}},
        {"the right stick is nothing", -1, SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},
        {"A", SDL_CONTROLLER_BUTTON_A, -1, 1, {"+F1"}},
        {"A let go", SDL_CONTROLLER_BUTTON_A, -1, 0, {"-F1"}},
        {"Start on the title or a pause", SDL_CONTROLLER_BUTTON_START, -1, 1, {"+F1", "+F4"}},
        {"Start let go", SDL_CONTROLLER_BUTTON_START, -1, 0, {"-F1", "-F4"}},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, -1, 1, {"+ESCAPE"}},
        {"Back let go", SDL_CONTROLLER_BUTTON_BACK, -1, 0, {"-ESCAPE"}},
        {"B is nothing", SDL_CONTROLLER_BUTTON_B, -1, 1, {}},
        {"Y is nothing", SDL_CONTROLLER_BUTTON_Y, -1, 1, {}},
    };
    for (const Step& step : steps) {
        if (step.button >= 0) SDL_JoystickSetVirtualButton(pad, step.button, (Uint8)step.value);
        if (step.axis >= 0) SDL_JoystickSetVirtualAxis(pad, step.axis, (Sint16)step.value);
        EXPECT_EQ(Keys(), step.want) << step.name;
    }
    Unplug(pad);
}

// While frames keep coming the scene runs, and Start pauses it.
TEST_F(SdlGamepad, StartPausesARunningScene) {
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    g_sdl.presents++;
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
    EXPECT_EQ(Keys(), (KeyList{"+F5"}));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
    EXPECT_EQ(Keys(), (KeyList{"-F5"}));
    Unplug(pad);
}

// Controllers plugged in and out while the program runs: one unplugged lets go of its keys, and
// two holding the same key let it go only when both have.
TEST_F(SdlGamepad, ControllersComeAndGoMidRun) {
    SDL_Joystick* first = Plug();
    ASSERT_NE(first, nullptr);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Keys(), (KeyList{"+F1", "+LEFT"}));  // SDL reports buttons in their order
    Unplug(first);
    EXPECT_EQ(Keys(), (KeyList{"-F1", "-LEFT"}));

    SDL_Joystick* second = Plug();
    SDL_Joystick* third = Plug();
    ASSERT_TRUE(second && third);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    EXPECT_EQ(Keys(), (KeyList{"+UP"}));
    SDL_JoystickSetVirtualAxis(third, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(Keys(), KeyList{});
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    EXPECT_EQ(Keys(), KeyList{});
    Unplug(third);
    EXPECT_EQ(Keys(), (KeyList{"-UP"}));
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    EXPECT_EQ(Keys(), (KeyList{"+RIGHT"}));
    Unplug(second);
    EXPECT_EQ(Keys(), (KeyList{"-RIGHT"}));
}

// SDL shows a box from a process of its own and waits until it ends; a child that waits for ever
// stands in for it. Back held as the box comes (the press that asked for it) does nothing until it
// is let go; pressed again, it ends the box's process, and that press is not the program's Escape.
TEST_F(SdlGamepad, BackAnswersABoxByEndingTheBoxsProcess) {
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
    EXPECT_EQ(Keys(), (KeyList{"+ESCAPE"}));

    StartAnsweringBox();
    pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0) {
        pause();
        _exit(0);
    }
    auto ended = [box](int* status) {
        for (int i = 0; i < 300; i++) {
            if (waitpid(box, status, WNOHANG) == box) return true;
            SDL_Delay(10);
        }
        return false;
    };
    int status = 0;
    SDL_Delay(100);
    EXPECT_EQ(waitpid(box, &status, WNOHANG), 0) << "a Back held since before the box answered it";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
    SDL_Delay(60);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
    bool gone = ended(&status);
    if (!gone) kill(box, SIGKILL), waitpid(box, &status, 0);
    EXPECT_TRUE(gone) << "Back did not end the box's process";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(StopAnsweringBox());

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
    EXPECT_EQ(Keys(), (KeyList{"-ESCAPE"}));  // the release before the answering press only
    Unplug(pad);
}

// A Back pressed after the box was asked for but before its process exists is not used up: it
// answers the box once the process is there.
TEST_F(SdlGamepad, BackPressedBeforeTheBoxsProcessExistsAnswersItOnceItDoes) {
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    StartAnsweringBox();
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 1);
    SDL_Delay(60);  // the watcher sees the press, with no box's process yet
    pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0) {
        pause();
        _exit(0);
    }
    int status = 0;
    bool gone = false;
    for (int i = 0; i < 300 && !gone; i++) {
        gone = waitpid(box, &status, WNOHANG) == box;
        if (!gone) SDL_Delay(10);
    }
    if (!gone) kill(box, SIGKILL), waitpid(box, &status, 0);
    EXPECT_TRUE(gone) << "the Back pressed before the box's process was used up";
    EXPECT_TRUE(StopAnsweringBox());
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_BACK, 0);
    EXPECT_EQ(Keys(), KeyList{}) << "the answering press and its release are the box's";
    Unplug(pad);
}

// The box's process is signalled through a handle on it, which only a child of the program's
// gets: not another process, nor a child's number once the child has ended and been reaped.
TEST(SdlBoxAnswer, OnlyAChildOfTheProgramsIsHeldByAHandle) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pause();
        _exit(0);
    }
    const struct {
        const char* name;
        pid_t pid;
        bool held;
    } cases[] = {
        {"the program's parent", getppid(), false},
        {"the program itself", getpid(), false},
        {"the first process", 1, false},
        {"a child", child, true},
    };
    for (const auto& c : cases) {
        int handle = OpenChildHandle(c.pid);
        EXPECT_EQ(handle >= 0, c.held) << c.name;
        if (handle >= 0) close(handle);
    }
    int handle = OpenChildHandle(child);
    ASSERT_GE(handle, 0);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(syscall(SYS_pidfd_send_signal, handle, SIGKILL, nullptr, 0), -1)
        << "a reaped child was signalled";
    EXPECT_EQ(errno, ESRCH);
    close(handle);
    EXPECT_EQ(OpenChildHandle(child), -1) << "a reaped child's number";
}

// Without a controller no watcher runs, and a box's end is its own.
TEST_F(SdlGamepad, WithoutAControllerNothingAnswersABox) {
    StartAnsweringBox();
    EXPECT_FALSE(StopAnsweringBox());
}

// ---- frames ----

// A palette whose entries are all different and far from black; the flags byte is noise.
std::vector<PALETTEENTRY> TestPalette(int seed) {
    std::vector<PALETTEENTRY> palette(256);
    for (int i = 0; i < 256; i++) {
        palette[i].peRed = (BYTE)(i);
        palette[i].peGreen = (BYTE)(255 - i);
        palette[i].peBlue = (BYTE)(64 + seed * 37 + i * 3);
        palette[i].peFlags = (BYTE)(0xA5 ^ i);
    }
    return palette;
}

// The palette as the platform hands it to a host.
HostPalette ForHost(const std::vector<PALETTEENTRY>& entries) {
    HostPalette palette{};
    BuildHostPalette(entries.data(), &palette);
    palette.changed = true;
    return palette;
}

uint32_t Rgb(const PALETTEENTRY& e) {
    return ((uint32_t)e.peRed << 16) | ((uint32_t)e.peGreen << 8) | e.peBlue;
}

constexpr int kBlock = 16;  // the frame is made of kBlock by kBlock squares of one index each
constexpr int kPadding = 12;
constexpr uint8_t kPaddingIndex = 0;  // the rows' padding holds an index that no square uses

uint8_t BlockIndex(int bx, int by) {
    return (uint8_t)(1 + (bx * 7 + by * 13) % 255);
}

// A frame of squares, with padding after every row so that a host ignoring the pitch shows it.
std::vector<uint8_t> SquaresFrame(int width, int height) {
    int pitch = width + kPadding;
    std::vector<uint8_t> pixels((size_t)pitch * height, kPaddingIndex);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels[(size_t)y * pitch + x] = BlockIndex(x / kBlock, y / kBlock);
    return pixels;
}

// What the window shows, as 0xRRGGBB words, row after row.
std::vector<uint32_t> ReadWindow(int* width, int* height) {
    SDL_Surface* surface = SDL_GetWindowSurface(SdlHostWindow());
    std::vector<uint32_t> out;
    if (!surface) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return out;
    *width = argb->w;
    *height = argb->h;
    out.resize((size_t)argb->w * argb->h);
    for (int y = 0; y < argb->h; y++) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; x++) out[(size_t)y * argb->w + x] = row[x] & 0xFFFFFFu;
    }
    SDL_FreeSurface(argb);
    return out;
}

// The window surface holds the picture on the surface path (no renderer) and under SDL's
// software renderer.
bool WindowSurfaceReadable() {
    SDL_RendererInfo info;
    SDL_Renderer* renderer = SDL_GetRenderer(SdlHostWindow());
    return !renderer || (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
}

struct ViewCase {
    const char* name;
    bool windowed;
    int resizeWidth, resizeHeight;  // 0: leave the window as it opened
    int frameWidth, frameHeight;
    SDL_Rect picture;  // where the frame must appear on the output; the rest is the letterbox
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlPresent : public ::testing::TestWithParam<ViewCase> {
protected:
    void TearDown() override {
        HostCloseWindow();
        SDL_Quit();
        unsetenv("SEAGAME_WINDOWED");
    }
};

TEST_P(SdlPresent, ShowsPaletteColoursInTheLetterbox) {
    const ViewCase& c = GetParam();
    if (c.windowed) setenv("SEAGAME_WINDOWED", "1", 1);
    if (!HostOpenWindow(640, 480)) GTEST_SKIP() << "SDL cannot open a window here: " << SDL_GetError();
    if (!WindowSurfaceReadable())
        GTEST_SKIP() << "the window surface is readable only on the surface path or the software renderer";
    if (c.resizeWidth) SDL_SetWindowSize(SdlHostWindow(), c.resizeWidth, c.resizeHeight);
    HostPollEvents();

    std::vector<uint8_t> frame = SquaresFrame(c.frameWidth, c.frameHeight);
    std::vector<PALETTEENTRY> first = TestPalette(0), second = TestPalette(1);
    for (const std::vector<PALETTEENTRY>* palette : {&first, &second}) {
        HostPresent(frame.data(), c.frameWidth + kPadding, c.frameWidth, c.frameHeight, ForHost(*palette));
        int width = 0, height = 0;
        std::vector<uint32_t> shown = ReadWindow(&width, &height);
        ASSERT_FALSE(shown.empty()) << SDL_GetError();
        const SDL_Rect& p = c.picture;
        ASSERT_GE(width, p.x + p.w);
        ASSERT_GE(height, p.y + p.h);
        int wrong = 0;
        for (int y = 0; y < height && wrong < 5; y++) {
            for (int x = 0; x < width && wrong < 5; x++) {
                uint32_t got = shown[(size_t)y * width + x];
                bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                // The letterbox shows the palette's entry 0, as the display's border would.
                if (!inside) {
                    if (got != Rgb((*palette)[0]))
                        ADD_FAILURE() << "border (" << x << "," << y << ") shows " << std::hex << got,
                            wrong++;
                    continue;
                }
                // Nearest sampling may round either way on a square's edge, so a pixel there may show
                // either neighbour; a blend of the two (smooth scaling) matches neither.
                double fx = (x - p.x + 0.5) * c.frameWidth / p.w, fy = (y - p.y + 0.5) * c.frameHeight / p.h;
                bool match = false;
                uint32_t want = 0;
                for (double dy : {-0.75, 0.0, 0.75})
                    for (double dx : {-0.75, 0.0, 0.75}) {
                        int sx = std::min(std::max((int)(fx + dx), 0), c.frameWidth - 1);
                        int sy = std::min(std::max((int)(fy + dy), 0), c.frameHeight - 1);
                        uint32_t colour = Rgb((*palette)[BlockIndex(sx / kBlock, sy / kBlock)]);
                        if (dx == 0 && dy == 0) want = colour;
                        match = match || got == colour;
                    }
                if (match) continue;
                ADD_FAILURE() << "(" << x << "," << y << ") shows " << std::hex << got << ", expected "
                              << want;
                wrong++;
            }
        }
    }
}

// The dummy driver's desktop is 1024 by 768.
INSTANTIATE_TEST_SUITE_P(
    Views, SdlPresent,
    ::testing::Values(ViewCase{"FullScreenScalesToTheDesktop", false, 0, 0, 640, 480, {0, 0, 1024, 768}},
                      ViewCase{"WindowShowsOnePixelEach", true, 0, 0, 640, 480, {0, 0, 640, 480}},
                      ViewCase{"WideWindowGetsSideBars", true, 1600, 600, 640, 480, {400, 0, 800, 600}},
                      ViewCase{"RoomForTwiceUsesWholeMultiples", false, 0, 0, 320, 240, {32, 24, 960, 720}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// The pixel of the window at (x, y), as 0xRRGGBB.
uint32_t WindowPixel(int x, int y) {
    int width = 0, height = 0;
    std::vector<uint32_t> shown = ReadWindow(&width, &height);
    if (x >= width || y >= height) return 0xFFFFFFFFu;
    return shown[(size_t)y * width + x];
}

// Writes one pixel of the window's surface behind the host's back.
void PokeWindow(int x, int y, uint32_t rgb) {
    SDL_Surface* surface = SDL_GetWindowSurface(SdlHostWindow());
    ASSERT_NE(surface, nullptr);
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    row[x] = SDL_MapRGB(surface->format, (Uint8)(rgb >> 16), (Uint8)(rgb >> 8), (Uint8)rgb);
}

// The platform's display on a window of the host, as the program has it: frames go to the host by
// flips of the primary surface, which then holds the frame the display shows.
class CoreDisplay {
public:
    bool Open() {
        window_ = MakeTestWindow();
        device_ = window_ ? MakeExclusiveDevice(window_) : nullptr;
        DDSURFACEDESC desc = PrimaryDesc();
        if (!device_ || device_->CreateSurface(&desc, &primary_, nullptr) != DD_OK) return false;
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        return primary_->GetAttachedSurface(&caps, &back_) == DD_OK;
    }
    // Draws frame (pitch bytes a row) into the back buffer and flips it to the host with entries.
    void Flip(const std::vector<uint8_t>& frame, int pitch, const std::vector<PALETTEENTRY>& entries) {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = DDSURFACEDESC_SIZE;
        ASSERT_EQ(back_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 480; y++)
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + (size_t)y * desc.lPitch,
                        &frame[(size_t)y * pitch], 640);
        ASSERT_EQ(back_->Unlock(nullptr), DD_OK);
        if (palette_) palette_->Release();
        palette_ = nullptr;
        std::vector<PALETTEENTRY> copy = entries;
        ASSERT_EQ(device_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, copy.data(), &palette_, nullptr),
                  DD_OK);
        ASSERT_EQ(primary_->SetPalette(palette_), DD_OK);
        ASSERT_EQ(primary_->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    // Releases the display, the primary with it.
    void Release() {
        if (palette_) palette_->Release();
        if (back_) back_->Release();
        if (primary_) primary_->Release();
        if (device_) device_->Release();
        palette_ = nullptr;
        back_ = nullptr;
        primary_ = nullptr;
        device_ = nullptr;
    }
    ~CoreDisplay() {
        Release();
        if (window_) DestroyWindow(window_);
    }

private:
    HWND window_ = nullptr;
    IDirectDraw2* device_ = nullptr;
    IDirectDrawSurface* primary_ = nullptr;
    IDirectDrawSurface* back_ = nullptr;
    IDirectDrawPalette* palette_ = nullptr;
};

TEST(SdlSurfacePath, TheBarsAreWrittenOnlyWhenEntryZeroOrTheWindowsSizeChanges) {
    setenv("SEAGAME_WINDOWED", "1", 1);
    {
        CoreDisplay display;
        bool opened = display.Open();
        unsetenv("SEAGAME_WINDOWED");
        if (!opened) GTEST_SKIP() << SDL_GetError();
        ASSERT_EQ(SDL_GetRenderer(SdlHostWindow()), nullptr)
            << "the dummy driver has no GL: the surface path";
        SDL_SetWindowSize(SdlHostWindow(), 800, 480);  // bars of 80 at each side
        HostPollEvents();
        std::vector<uint8_t> frame = SquaresFrame(640, 480);
        std::vector<PALETTEENTRY> entries = TestPalette(0);
        display.Flip(frame, 640 + kPadding, entries);
        EXPECT_EQ(WindowPixel(10, 10), Rgb(entries[0]));
        // The same entry 0: the bars are left as they are.
        PokeWindow(10, 10, 0x123456);
        entries[5].peRed ^= 0xFF;
        display.Flip(frame, 640 + kPadding, entries);
        EXPECT_EQ(WindowPixel(10, 10), 0x123456u);
        // A new entry 0 writes them again.
        entries[0].peBlue ^= 0xFF;
        display.Flip(frame, 640 + kPadding, entries);
        EXPECT_EQ(WindowPixel(10, 10), Rgb(entries[0]));
        // So does a new size, and the frame the primary holds is drawn into it without a new one.
        SDL_SetWindowSize(SdlHostWindow(), 640, 600);
        HostPollEvents();
        EXPECT_EQ(WindowPixel(10, 10), Rgb(entries[0]));
        EXPECT_EQ(WindowPixel(8, 60 + 8), Rgb(entries[BlockIndex(0, 0)]));
        // Once the display is released there is no frame to draw again: the window goes black
        // rather than read a surface that is gone.
        display.Release();
        SDL_SetWindowSize(SdlHostWindow(), 800, 600);
        HostPollEvents();
        EXPECT_EQ(WindowPixel(400, 300), 0u);
    }
    SDL_Quit();
}

TEST(SdlSurfacePath, AGpuPathThatCannotBeMadeFallsBackToTheSurfaceWithALine) {
    // The dummy driver has no accelerated renderer.
    setenv("SEAGAME_RENDER", "gpu", 1);
    setenv("SEAGAME_WINDOWED", "1", 1);
    testing::internal::CaptureStderr();
    bool opened = HostOpenWindow(640, 480);
    std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SEAGAME_RENDER");
    unsetenv("SEAGAME_WINDOWED");
    ASSERT_TRUE(opened) << err;
    EXPECT_NE(err.find("SDL's accelerated renderer could not be made"), std::string::npos) << err;
    EXPECT_NE(err.find("frames go through the window's own surface"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    std::vector<uint8_t> frame = SquaresFrame(640, 480);
    std::vector<PALETTEENTRY> entries = TestPalette(2);
    HostPresent(frame.data(), 640 + kPadding, 640, 480, ForHost(entries));
    EXPECT_EQ(WindowPixel(100, 100), Rgb(entries[BlockIndex(100 / kBlock, 100 / kBlock)]));
    HostCloseWindow();
    SDL_Quit();
}

// A setting the program does not understand gets one line, and the default: full screen, the
// picture filling the window. Set as it understands them, or unset, they say nothing.
TEST(SdlWindow, ASettingNotUnderstoodGetsOneLineAndTheDefault) {
    const struct {
        const char* name;
        const char* windowed;  // SEAGAME_WINDOWED (null: unset)
        const char* scale;     // SEAGAME_SCALE (null: unset)
        const char* line;      // the one line on standard error; "" for none
        bool fullscreen;
        FitMode mode;
    } cases[] = {
        {"windowed not a number", "abc", nullptr,
         "sea-scroll: SEAGAME_WINDOWED=abc is not a scale from 1 to 16; starting full screen\n", true,
         FitMode::Auto},
        {"windowed 0", "0", nullptr,
         "sea-scroll: SEAGAME_WINDOWED=0 is not a scale from 1 to 16; starting full screen\n", true,
         FitMode::Auto},
        {"windowed past 16", "99", nullptr,
         "sea-scroll: SEAGAME_WINDOWED=99 is not a scale from 1 to 16; starting full screen\n", true,
         FitMode::Auto},
        {"scale unknown", "1", "bogus",
         "sea-scroll: SEAGAME_SCALE=bogus is not 'integer'; the picture fills the window\n", false,
         FitMode::Auto},
        {"both understood", "2", "integer", "", false, FitMode::Integer},
        {"both empty", "", "", "", true, FitMode::Auto},
        {"both unset", nullptr, nullptr, "", true, FitMode::Auto},
    };
    setenv("SEAGAME_RENDER", "software", 1);
    for (const auto& c : cases) {
        for (auto [variable, value] :
             {std::pair{"SEAGAME_WINDOWED", c.windowed}, std::pair{"SEAGAME_SCALE", c.scale}}) {
            if (value)
                setenv(variable, value, 1);
            else
                unsetenv(variable);
        }
        testing::internal::CaptureStderr();
        bool opened = HostOpenWindow(640, 480);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(opened) << c.name << ": " << err;
        EXPECT_EQ(err, c.line) << c.name;
        EXPECT_EQ(g_sdl.fullscreen, c.fullscreen) << c.name;
        EXPECT_EQ(ScaleMode(), c.mode) << c.name;
        HostCloseWindow();
        SDL_Quit();
    }
    unsetenv("SEAGAME_RENDER");
    unsetenv("SEAGAME_WINDOWED");
    unsetenv("SEAGAME_SCALE");
}

TEST(SdlWindow, ScreenSizeIsTheDesktopAndCloseLeavesNoWindow) {
    int width = 0, height = 0;
    HostScreenSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    if (!HostOpenWindow(640, 480)) GTEST_SKIP() << SDL_GetError();
    ASSERT_NE(SdlHostWindow(), nullptr);
    HostCloseWindow();
    EXPECT_EQ(SdlHostWindow(), nullptr);
    EXPECT_FALSE(HostHasFocus());
    // Presenting with no window is ignored rather than touching freed SDL objects.
    std::vector<uint8_t> frame(640 * 480, 1);
    HostPresent(frame.data(), 640, 640, 480, ForHost(TestPalette(0)));
    SDL_Quit();
}

// The idle pass waits for the next frame time only after a pass that showed nothing: the first
// pass, which loads the scene and shows the title, runs at once.
TEST(SdlWindow, TheFirstIdlePassAfterTheWindowOpensDoesNotWait) {
    setenv("SEAGAME_WINDOWED", "1", 1);
    if (!HostOpenWindow(640, 480)) GTEST_SKIP() << SDL_GetError();
    unsetenv("SEAGAME_WINDOWED");
    HostPollEvents();
    auto idle = [] {
        auto start = std::chrono::steady_clock::now();
        HostBeforeIdle();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    double first = idle();
    double second = idle();
    EXPECT_LT(first, 8.0) << "ms: the first pass waited for a frame time";
    EXPECT_GT(second, 10.0) << "ms: a pass after one that showed nothing must rest";
    HostCloseWindow();
    SDL_Quit();
}

TEST(SdlWindow, ADriverThatShowsNothingIsUsedOnlyWhenAskedForByName) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // The tests ask for SDL's dummy driver by name: it is granted.
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    EXPECT_TRUE(SdlHostStartVideo());
    SDL_Quit();
    // Asked for nothing, with no display to reach: refused in one line.
    unsetenv("SDL_VIDEODRIVER");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SdlHostStartVideo());
    std::string err = testing::internal::GetCapturedStderr();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(err.rfind("sea-scroll: no display: ", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    SDL_Quit();
}

// ---- message boxes ----

TEST(SdlMessageBox, WithoutADisplayTheBoxGoesToStandardErrorWithTheReason) {
    // No display at all, so SDL cannot show a box and nothing can block the test.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (bool withWindow : {false, true}) {
        if (withWindow && !HostOpenWindow(640, 480)) GTEST_SKIP() << SDL_GetError();
        testing::internal::CaptureStderr();
        int result = HostMessageBox("Game Failed.", "Couldn't Open Debug File", MB_OK);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, IDOK);
        // Why no box could be shown; the box's own line is the program's (common/report.h).
        EXPECT_EQ(err.rfind("sea-scroll: the box could not be shown: ", 0), 0u)
            << "with window: " << withWindow << "\n"
            << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_GT(err.size(), std::string("sea-scroll: the box could not be shown: \n").size())
            << "no reason given";
    }
    HostCloseWindow();
    SDL_Quit();
}

// ---- audio ----

uintmax_t FileSize(const std::string& name) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(name, error);
    return error ? 0 : size;
}

// Waits up to two seconds for the file to grow past size; returns its size then.
uintmax_t WaitForGrowth(const std::string& name, uintmax_t size) {
    for (int i = 0; i < 200 && FileSize(name) <= size; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FileSize(name);
}

TEST(SdlAudio, DiskDriverReceivesWholeSilentFramesAndTheLockHoldsThePulls) {
    TestDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "out.raw", 1);
    int rate = 0;
    if (!HostOpenAudio(&rate)) GTEST_SKIP() << "SDL refuses the disk audio driver: " << SDL_GetError();
    EXPECT_GT(rate, 0);
    int again = 0;
    EXPECT_TRUE(HostOpenAudio(&again));
    EXPECT_EQ(again, rate);

    uintmax_t before = WaitForGrowth("out.raw", 0);
    ASSERT_GT(before, 0u) << "the audio callback never ran";

    // While the lock is held the device cannot pull; one buffer already on its way may land.
    HostLockAudio();
    uintmax_t locked = FileSize("out.raw");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    uintmax_t stillLocked = FileSize("out.raw");
    HostUnlockAudio();
    EXPECT_LE(stillLocked - locked, 2u * 1024 * 4);
    EXPECT_GT(WaitForGrowth("out.raw", stillLocked), stillLocked) << "pulls did not resume after unlocking";

    HostCloseAudio();
    std::string raw = ReadFile("out.raw");
    EXPECT_EQ(raw.size() % 4, 0u);
    size_t loud = 0;
    for (char byte : raw) loud += byte != 0;
    EXPECT_EQ(loud, 0u) << "nothing plays, so every byte handed out must be silence";
    HostLockAudio();  // no device: nothing to lock
    HostUnlockAudio();
    SDL_Quit();
}

// The output failing in the middle of a run (here the disk driver's file on a full disk) is said
// in one line on standard error, once; the game goes on without sound, its calls doing nothing.
TEST(SdlAudio, AnOutputThatFailsMidRunIsSaidOnceAndTheGameGoesOnSilent) {
    TestDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    int rate = 0;
    if (!HostOpenAudio(&rate)) GTEST_SKIP() << "SDL refuses the disk audio driver: " << SDL_GetError();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 100; i++) {
        HostPollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    HostLockAudio();
    HostUnlockAudio();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("sea-scroll: ", 0), 0u) << err;
    EXPECT_NE(err.find("sound"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    HostCloseAudio();
    unsetenv("SDL_DISKAUDIODELAY");
    SDL_Quit();
}

// A device that cannot be had (here a sound card that no machine has, through ALSA) is the
// program's one line: the sound library's own error lines, printed while SDL looks, stay unsaid.
TEST(SdlAudio, NoSoundDeviceIsOneLineWithoutTheSoundLibrarysOwn) {
    TestDir dir;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:CARD=NoSuchCardHere", 1);
    testing::internal::CaptureStderr();
    int rate = 0;
    bool opened = HostOpenAudio(&rate);
    std::string err = testing::internal::GetCapturedStderr();
    HostCloseAudio();
    unsetenv("AUDIODEV");
    SDL_Quit();
    if (opened) GTEST_SKIP() << "ALSA opened a card called NoSuchCardHere";
    if (err.find("sea-scroll: no audio: ") == 0) GTEST_SKIP() << "SDL has no ALSA driver here: " << err;
    EXPECT_EQ(err.rfind("sea-scroll: no audio device: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(SdlAudio, ASoundPlayedThroughTheSoundDeviceComesOutOfTheDiskDriver) {
    TestDir dir;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "out.raw", 1);
    LPDIRECTSOUND sound = nullptr;
    if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) GTEST_SKIP() << "no audio: " << SDL_GetError();

    // A quarter of a second of a steady 16-bit stereo value, left and right different.
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    DSBUFFERDESC desc = {DSBUFFERDESC_SIZE, DSBCAPS_STATIC, 44100, 0, &format};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD length1 = 0, length2 = 0;
    ASSERT_EQ(buffer->Lock(0, desc.dwBufferBytes, &part1, &length1, &part2, &length2, 0), DS_OK);
    int16_t* samples = static_cast<int16_t*>(part1);
    for (DWORD i = 0; i < length1 / 4; i++) {
        samples[2 * i] = 6000;
        samples[2 * i + 1] = -3000;
    }
    buffer->Unlock(part1, length1, part2, length2);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    // Wait until the whole sound has passed, then a little silence after it.
    DWORD status = DSBSTATUS_PLAYING;
    for (int i = 0; i < 300 && (status & DSBSTATUS_PLAYING); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetStatus(&status);
    }
    EXPECT_FALSE(status & DSBSTATUS_PLAYING) << "a sound played once must end";
    WaitForGrowth("out.raw", FileSize("out.raw") + 8192);
    buffer->Release();
    sound->Release();

    std::string raw = ReadFile("out.raw");
    ASSERT_EQ(raw.size() % 4, 0u);
    const int16_t* out = reinterpret_cast<const int16_t*>(raw.data());
    size_t frames = raw.size() / 4, loud = 0;
    for (size_t i = 0; i < frames; i++) {
        if (out[2 * i] == 0 && out[2 * i + 1] == 0) continue;
        EXPECT_EQ(out[2 * i], 6000) << "frame " << i;
        EXPECT_EQ(out[2 * i + 1], -3000) << "frame " << i;
        if (out[2 * i] != 6000 || out[2 * i + 1] != -3000) break;
        loud++;
    }
    EXPECT_EQ(loud, 11025u) << "every frame of the sound, once";
}

}  // namespace
