// win32_window.h -- the one window and its message queue, as the rest of the platform core sees
// them: the windows made so far, the messages waiting, and a message posted to the window or sent
// to its procedure at once. It stands below the message loop and the window's input, which both
// post through it.
#pragma once

#include <cstddef>
#include <deque>

#include "platform/win32.h"

struct HWND__ {
    WNDPROC procedure = nullptr;
    bool alive = true;
    bool destroying = false;
};

// A runaway poster must not eat all memory; the platform's own queues stop at about this size.
constexpr size_t kQueueLimit = 10000;

// A new window with its procedure. Windows are never freed, so a stale handle still compares and
// is recognised as destroyed.
HWND AddWindow(WNDPROC procedure);

// The window that exists, or null.
HWND LiveWindow();

// Whether the handle is a window that exists (created and not yet destroyed).
bool PlatformIsWindow(HWND window);

// The messages waiting, oldest first.
std::deque<MSG>& MessageQueue();

// A message at the end of the queue, for the window or (null) for the thread; false when the queue
// is full.
bool QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A message for the one window, at the end of the queue or (first) ahead of everything waiting;
// false when there is no window or the queue is full.
bool PostWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool first = false);

// The window procedure called with a message at once, as the platform sends (not posts) the
// activation messages: they are never in the queue.
LRESULT SendWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
