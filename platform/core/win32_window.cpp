// win32_window.cpp -- the windows and the message queue they share: a message posted in order (a
// mouse move coalesced with the one waiting before it), put ahead of everything, or sent to the
// procedure at once.
#include "platform/core/win32_window.h"

#include <memory>
#include <vector>

#include "platform/core/seam.h"

namespace {

std::vector<std::unique_ptr<HWND__>> s_windows;
// Made at its first use, so that the message loop may hold it from its own start.
std::deque<MSG>& s_queue = MessageQueue();

}  // namespace

HWND AddWindow(WNDPROC procedure) {
    s_windows.push_back(std::make_unique<HWND__>());
    HWND window = s_windows.back().get();
    window->procedure = procedure;
    return window;
}

HWND LiveWindow() {
    for (auto& window : s_windows)
        if (window->alive) return window.get();
    return nullptr;
}

bool PlatformIsWindow(HWND window) {
    if (!window) return false;
    for (auto& w : s_windows)
        if (w.get() == window) return w->alive;
    return false;
}

std::deque<MSG>& MessageQueue() {
    static std::deque<MSG> queue;
    return queue;
}

bool QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (s_queue.size() >= kQueueLimit) return false;
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = SeamMessageTime();
    s_queue.push_back(msg);
    return true;
}

bool PostWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool first) {
    HWND window = LiveWindow();
    if (!window || !QueueMessage(window, message, wParam, lParam)) return false;
    // Coalesced as the platform does: a move waiting at the end of the queue takes the newer place.
    if (!first && message == WM_MOUSEMOVE && s_queue.size() >= 2) {
        MSG& before = s_queue[s_queue.size() - 2];
        if (before.message == WM_MOUSEMOVE && before.hwnd == window && before.wParam == wParam) {
            before.lParam = lParam;
            before.time = s_queue.back().time;
            s_queue.pop_back();
        }
    }
    if (first) {
        s_queue.push_front(s_queue.back());
        s_queue.pop_back();
    }
    return true;
}

LRESULT SendWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = LiveWindow();
    return window ? window->procedure(window, message, wParam, lParam) : 0;
}
