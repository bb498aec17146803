// win32.cpp -- window classes, the one window and the message queue: posted messages in order,
// a quit made up only when nothing else waits, the close/destroy chain and a box's modal loop.
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/hosts/core.h"
#include "platform/hosts/faults.h"
#include "platform/hosts/host.h"
#include "platform/core/live.h"
#include "platform/win32.h"
#include "platform/core/win32_internal.h"

struct HWND__ {
    WNDPROC procedure = nullptr;
    bool alive = true;
    bool destroying = false;
};

namespace {

struct WindowClass {
    std::string name;
    WNDPROC procedure;
};

// A runaway poster must not eat all memory; the platform's own queues stop at about this size.
constexpr size_t kQueueLimit = 10000;

std::vector<WindowClass> s_classes;
// Windows are never freed, so a stale handle still compares and is recognised as destroyed.
std::vector<std::unique_ptr<HWND__>> s_windows;
std::deque<MSG> s_queue;
bool s_quitPending = false;
int s_quitCode = 0;
HWND s_boxOwner = nullptr;

HWND LiveWindow() {
    for (auto& window : s_windows)
        if (window->alive) return window.get();
    return nullptr;
}

bool Matches(const MSG& msg, HWND window, UINT filterMin, UINT filterMax) {
    if (window && msg.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// The first waiting message that passes the filters, or end().
std::deque<MSG>::iterator FindMessage(HWND window, UINT filterMin, UINT filterMax) {
    for (auto it = s_queue.begin(); it != s_queue.end(); ++it)
        if (Matches(*it, window, filterMin, filterMax)) return it;
    return s_queue.end();
}

void MakeQuit(LPMSG msg) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = (WPARAM)(intptr_t)s_quitCode;
    msg->time = HostMilliseconds();
}

bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_queue.size() >= kQueueLimit) return false;
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = HostMilliseconds();
    s_queue.push_back(msg);
    return true;
}

}  // namespace

bool PlatformIsWindow(HWND window) {
    if (!window) return false;
    for (auto& w : s_windows)
        if (w.get() == window) return w->alive;
    return false;
}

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
    (void)exStyle, (void)windowName, (void)style, (void)x, (void)y, (void)parent, (void)menu;
    (void)instance, (void)param;
    if (PlatformFault(FaultPoint::kCreateWindow)) return nullptr;
    if (!className || LiveWindow()) return nullptr;  // the machine has room for one window
    const WindowClass* found = nullptr;
    for (auto& c : s_classes)
        if (c.name == className) found = &c;
    if (!found) return nullptr;
    if (!HostOpenWindow(width, height)) return nullptr;
    s_windows.push_back(std::make_unique<HWND__>());
    HWND window = s_windows.back().get();
    window->procedure = found->procedure;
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

BOOL DestroyWindow(HWND window) {
    if (PlatformFault(FaultPoint::kDestroyWindow)) return FALSE;
    if (!PlatformIsWindow(window) || window->destroying) return FALSE;
    window->destroying = true;
    window->procedure(window, WM_DESTROY, 0, 0);
    window->procedure(window, WM_NCDESTROY, 0, 0);
    window->alive = false;
    HostCloseWindow();
    g_live.windows--;
    // Messages still waiting for the window die with it; a pending quit is not a message.
    for (auto it = s_queue.begin(); it != s_queue.end();)
        it = it->hwnd == window ? s_queue.erase(it) : it + 1;
    return TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    HostPollEvents();
    auto it = FindMessage(window, filterMin, filterMax);
    if (it == s_queue.end() && !s_quitPending) {
        HostBeforeIdle();
        it = FindMessage(window, filterMin, filterMax);
    }
    if (it != s_queue.end()) {
        *msg = *it;
        if (removeFlags & PM_REMOVE) s_queue.erase(it);
        return TRUE;
    }
    if (s_quitPending) {
        MakeQuit(msg);
        if (removeFlags & PM_REMOVE) s_quitPending = false;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (window && !PlatformIsWindow(window)) return -1;
    for (;;) {
        HostPollEvents();
        auto it = FindMessage(window, filterMin, filterMax);
        if (it != s_queue.end()) {
            *msg = *it;
            s_queue.erase(it);
            return msg->message == WM_QUIT ? 0 : 1;
        }
        if (s_quitPending) {
            MakeQuit(msg);
            s_quitPending = false;
            return 0;
        }
        HostWaitEvents();
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    switch (msg->message) {
        case WM_KEYDOWN:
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
    return Post(window, message, wParam, lParam) ? TRUE : FALSE;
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
    int result = HostMessageBox(text ? text : "", caption ? caption : "Error", type);
    s_boxOwner = previousOwner;
    return result;
}

HWND PlatformMessageBoxOwner() {
    return s_boxOwner;
}

HWND GetFocus() {
    return HostHasFocus() ? LiveWindow() : nullptr;
}

namespace {

// Alt with any key, F10 alone and Alt itself make system key messages. The rule is the platform's,
// so every host reports the same messages for the same keys.
bool IsSystemKey(UINT virtualKey, bool altHeld) {
    return altHeld || virtualKey == VK_F10 || virtualKey == VK_MENU;
}

}  // namespace

void PlatformPostKey(int key, bool down, bool altHeld, bool repeat) {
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
    Post(window, message, virtualKey, (LPARAM)bits);
}

void PlatformPostClose() {
    if (HWND window = LiveWindow()) Post(window, WM_CLOSE, 0, 0);
}

void PlatformDispatchWaiting() {
    HostPollEvents();
    // Bounded, so a window procedure that posts to itself on every message cannot hold the box.
    for (size_t n = 0; n < kQueueLimit && !s_queue.empty(); n++) {
        MSG msg = s_queue.front();
        s_queue.pop_front();
        DispatchMessageA(&msg);
    }
}
