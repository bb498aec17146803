// win32_internal.h -- what the window module offers the rest of the platform core.
#pragma once

#include "platform/wintypes.h"

// Whether the handle is a window that exists (created and not yet destroyed).
bool PlatformIsWindow(HWND window);

// A message for the one window, at the end of the queue or (first) ahead of everything waiting;
// false when there is no window or the queue is full.
bool PostWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool first = false);

// The window procedure called with a message at once, as the platform sends (not posts) the
// activation messages: they are never in the queue.
LRESULT SendWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);

// win32_input.cpp: the mouse and typed text as messages, and the focus's messages.
void PostMouseMessage(int action, int x, int y, unsigned held, int wheel);
void PostTextCharacters(const char* utf8);
// The WM_CHAR messages for a key-down that TranslateMessage is given; whether it made any.
bool TranslateKeyDown(UINT virtualKey);
// Text typed apart from a key-down (an input method's, or one whose key was taken earlier) goes
// into the queue when no key-down waits to carry it.
void ReleaseStrayText(bool keyDownWaiting);
// The focus each look at the messages reads: a change sends the activation messages; whether it did.
bool FocusMessages(bool focus);
// The window was destroyed: what it had typed and its focus are forgotten.
void ForgetWindowInput();
