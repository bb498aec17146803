// win32_input.h -- the window's input as the message loop hands it on: the mouse and typed text
// turned into messages, the characters a key-down makes, and the focus's activation messages.
#pragma once

#include "platform/wintypes.h"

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
