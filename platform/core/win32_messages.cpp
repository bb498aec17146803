// win32_messages.cpp -- window classes and the message loop over the window's queue: messages
// taken in order, a quit made up only when nothing else waits, a tap's key-up held for one idle
// pass, the host's and a replay's input posted at each look, the close/destroy chain and a box's
// modal loop; the focus handed on to the mixer and, as activation messages, to the window. It
// stands on the window and its queue (win32_window.cpp) and the window's input (win32_input.cpp),
// and neither calls back into it.
#include <bitset>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/hosts/services.h"
#include "platform/probe/faults.h"
#include "platform/hosts/host.h"
#include "platform/core/live.h"
#include "platform/core/mixer.h"
#include "platform/core/seam.h"
#include "platform/win32.h"
#include "platform/core/win32_input.h"
#include "platform/core/win32_window.h"

namespace {

struct WindowClass {
    std::string name;
    WNDPROC procedure;
};

std::vector<WindowClass> s_classes;
std::deque<MSG>& s_queue = MessageQueue();
bool s_quitPending = false;
int s_quitCode = 0;
HWND s_boxOwner = nullptr;
// Keys whose key-down (not a repeat) was taken since the last idle pass. The program reads which
// keys are down once a pass, so a press and release taken together would leave no trace: the
// release waits, with everything behind it, until a pass has seen the key down.
std::bitset<256> s_pressedSincePass;

bool IsKeyUp(UINT message) {
    return message == WM_KEYUP || message == WM_SYSKEYUP;
}

// A key-up whose key went down since the last idle pass: not yet to be taken by PeekMessageA.
bool HeldForAPass(const MSG& msg) {
    return IsKeyUp(msg.message) && msg.wParam < 256 && s_pressedSincePass[msg.wParam];
}

// A message leaves the queue: a first key-down is remembered until the next idle pass.
void Taken(const MSG& msg) {
    bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool repeat = ((uint32_t)msg.lParam & (1u << 30)) != 0;
    if (keyDown && !repeat && msg.wParam < 256) s_pressedSincePass[msg.wParam] = true;
}

// The mixer silences buffers without the global-focus flag while the window lacks the focus. It
// learns the focus whenever the program looks at its messages (a box's loop does not: the box is
// the program's own window, and its sound goes on).
// Returns whether the window procedure heard of a change.
bool NoteFocus() {
    HWND window = LiveWindow();
    bool focus = !window || SeamHasFocus();
    MixerSetFocus(focus);
    return window && FocusMessages(focus);
}

bool KeyDownWaiting() {
    for (const MSG& msg : s_queue)
        if (msg.message == WM_KEYDOWN) return true;
    return false;
}

// After the host's input is in: typed text that no waiting key-down will carry goes in too.
void PollInput() {
    SeamPollEvents();
    if (LiveWindow()) ReleaseStrayText(KeyDownWaiting());
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// The first waiting message that passes the filters, or end(). With holdTaps, the search ends at a
// key-up held for an idle pass, so that nothing overtakes it.
std::deque<MSG>::iterator FindMessage(HWND window, UINT filterMin, UINT filterMax, bool holdTaps = false) {
    for (auto it = s_queue.begin(); it != s_queue.end(); ++it) {
        if (holdTaps && HeldForAPass(*it)) return s_queue.end();
        if (Matches(*it, window, filterMin, filterMax)) return it;
    }
    return s_queue.end();
}

void MakeQuit(LPMSG msg) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = (WPARAM)(intptr_t)s_quitCode;
    msg->time = SeamMessageTime();
}

// Alt with any key, F10 alone and Alt itself make system key messages. The rule is the platform's,
// so every host reports the same messages for the same keys.
bool IsSystemKey(UINT virtualKey, bool altHeld) {
    return altHeld || virtualKey == VK_F10 || virtualKey == VK_MENU;
}

// A key or the window's close goes into the queue, without asking whether a replay takes the
// host's input.
void PostKeyMessage(int key, bool down, bool altHeld, bool repeat) {
    HWND window = LiveWindow();
    if (!window) return;
    UINT virtualKey = (UINT)key;
    bool system = IsSystemKey(virtualKey, altHeld);
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    uint32_t bits = 1;  // repeat count: one per message
    // Bit 29 says Alt is held; F10 on its own is a system key without Alt.
    if (system && virtualKey != VK_F10) bits |= 1u << 29;
    if (!down || repeat) bits |= 1u << 30;  // the key was down before
    if (!down) bits |= 1u << 31;
    QueueMessage(window, message, virtualKey, (LPARAM)bits);
}

void PostCloseMessage() {
    if (HWND window = LiveWindow()) QueueMessage(window, WM_CLOSE, 0, 0);
}

// What a replay has due at a look goes into the queue as the host's input would have.
void PostDue(const LookDue& due) {
    for (size_t i = 0; i < due.count; i++) {
        const RecordedInput& in = due.input[i];
        if (in.close)
            PostCloseMessage();
        else if (in.mouse)
            PostMouseMessage(in.action, in.x, in.y, in.held, in.wheel);
        else if (!in.text.empty())
            PostTextCharacters(in.text.c_str());
        else
            PostKeyMessage(in.key, in.bits & kKeyDown, in.bits & kKeyAlt, in.bits & kKeyRepeat);
    }
    if (due.close) PostCloseMessage();
    if (due.quit) PostQuitMessage(0);
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (PlatformFault(FaultPoint::kRegisterClass)) return 0;
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName) return 0;
    for (auto& c : s_classes)
        if (c.name == windowClass->lpszClassName) return 0;  // already registered
    s_classes.push_back({windowClass->lpszClassName, windowClass->lpfnWndProc});
    return (ATOM)(0xC000 + s_classes.size() - 1);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    (void)exStyle, (void)style, (void)x, (void)y, (void)parent, (void)menu;
    (void)instance, (void)param;
    if (PlatformFault(FaultPoint::kCreateWindow)) return nullptr;
    if (!className || LiveWindow()) return nullptr;  // the machine has room for one window
    const WindowClass* found = nullptr;
    for (auto& c : s_classes)
        if (c.name == className) found = &c;
    if (!found) return nullptr;
    if (!HostOpenWindow(width, height)) return nullptr;
    // A window without a name keeps the host's own title.
    if (windowName && *windowName) HostSetWindowTitle(windowName);
    HWND window = AddWindow(found->procedure);
    g_live.windows++;
    return window;
}

// The window is shown from the start; the result says it was visible before the call.
BOOL ShowWindow(HWND window, int showCommand) {
    (void)showCommand;
    return PlatformIsWindow(window) ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    return PlatformIsWindow(window) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    (void)rect;
    return PlatformIsWindow(window) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window) {
    if (PlatformFault(FaultPoint::kDestroyWindow)) return FALSE;
    if (!PlatformIsWindow(window) || window->destroying) return FALSE;
    window->destroying = true;
    window->procedure(window, WM_DESTROY, 0, 0);
    window->procedure(window, WM_NCDESTROY, 0, 0);
    window->alive = false;
    HostCloseWindow();
    g_live.windows--;
    ForgetWindowInput();
    NoteFocus();
    // Messages still waiting for the window die with it; a pending quit is not a message.
    for (auto it = s_queue.begin(); it != s_queue.end();)
        it = it->hwnd == window ? s_queue.erase(it) : it + 1;
    return TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    PostDue(SeamLookBegins());
    PollInput();
    auto it = FindMessage(window, filterMin, filterMax, true);
    if (it == s_queue.end() && !s_quitPending) {
        SeamBeforeIdle();
        if (LiveWindow()) ReleaseStrayText(KeyDownWaiting());
        it = FindMessage(window, filterMin, filterMax, true);
    }
    SeamLookEnds();
    // A change of focus is sent to the window procedure now, which may post or even destroy the
    // window: the waiting message is looked for again after it.
    if (NoteFocus()) it = FindMessage(window, filterMin, filterMax, true);
    if (it != s_queue.end()) {
        *msg = *it;
        if (removeFlags & PM_REMOVE) {
            Taken(*it);
            s_queue.erase(it);
        }
        return TRUE;
    }
    if (s_quitPending) {
        MakeQuit(msg);
        if (removeFlags & PM_REMOVE) s_quitPending = false;
        return TRUE;
    }
    // Nothing for the caller: it makes its idle pass now, which sees every key taken so far.
    s_pressedSincePass.reset();
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (window && !PlatformIsWindow(window)) return -1;
    // A loop that blocks here makes no idle passes, so nothing is held back for one.
    for (;;) {
        PostDue(SeamLookBegins());
        PollInput();
        NoteFocus();
        auto it = FindMessage(window, filterMin, filterMax);
        SeamLookEnds();
        if (it != s_queue.end()) {
            *msg = *it;
            Taken(*it);
            s_queue.erase(it);
            return msg->message == WM_QUIT ? 0 : 1;
        }
        if (s_quitPending) {
            MakeQuit(msg);
            s_quitPending = false;
            return 0;
        }
        SeamWaitEvents();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
            TranslateKeyDown((UINT)msg->wParam);
            return TRUE;
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !PlatformIsWindow(msg->hwnd)) return 0;
    return msg->hwnd->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (PlatformFault(FaultPoint::kPostMessage)) return FALSE;
    // A null window makes a message for the thread itself; a dead one takes no messages.
    if (window && !PlatformIsWindow(window)) return FALSE;
    return QueueMessage(window, message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(int exitCode) {
    s_quitPending = true;
    s_quitCode = exitCode;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)wParam, (void)lParam;
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (PlatformFault(FaultPoint::kMessageBox)) return 0;
    HWND previousOwner = s_boxOwner;
    s_boxOwner = owner;
    uint32_t dispatches = 0;
    int result = SeamMessageBox(text ? text : "", caption ? caption : "Error", type, &dispatches);
    // A replayed box is not shown: the looks its loop made are made again here.
    for (uint32_t i = 0; i < dispatches; i++) PlatformDispatchWaiting();
    s_boxOwner = previousOwner;
    return result;
}

HWND PlatformMessageBoxOwner() {
    return s_boxOwner;
}

HWND GetFocus() {
    return SeamHasFocus() ? LiveWindow() : nullptr;
}

void PlatformPostKey(int key, bool down, bool altHeld, bool repeat) {
    if (LiveWindow() && SeamTakesKey(key, down, altHeld, repeat)) PostKeyMessage(key, down, altHeld, repeat);
}

void PlatformPostClose() {
    if (LiveWindow() && SeamTakesClose()) PostCloseMessage();
}

void PlatformDispatchWaiting() {
    PostDue(SeamLookBegins());
    PollInput();
    SeamLookEnds();
    // Bounded, so a window procedure that posts to itself on every message cannot hold the box.
    for (size_t n = 0; n < kQueueLimit && !s_queue.empty(); n++) {
        MSG msg = s_queue.front();
        Taken(msg);
        s_queue.pop_front();
        DispatchMessageA(&msg);
    }
}
