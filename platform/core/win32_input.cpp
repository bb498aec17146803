// win32_input.cpp -- the mouse and typed text as the window's messages, the activation messages when
// the focus comes and goes, and whether the window takes typed text at all. It posts and sends
// through the window and its queue (win32_window.cpp); the message loop calls it.
#include <cstring>
#include <string>

#include "platform/core/seam.h"
#include "platform/core/win32_input.h"
#include "platform/core/win32_window.h"
#include "platform/hosts/host.h"
#include "platform/hosts/services.h"
#include "platform/imm.h"
#include "platform/win32.h"

namespace {

// Characters typed but not yet turned into WM_CHAR, each one the font can draw. Bounded: text
// pasted into a window that never translates its messages must not grow without end.
constexpr size_t kPendingLimit = 256;
std::string s_pending;
// The window asked for typed text. Until it does, no WM_CHAR is made at all, so that a program
// that reads only keys sees the same messages as before text existed.
bool s_takesText = false;
bool s_focusKnown = false;
bool s_lastFocus = false;

constexpr UINT kMouseMessages[kMouseActions] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                                WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MOUSEWHEEL};

int Clamp16(int value) {
    return value < -32768 ? -32768 : value > 32767 ? 32767 : value;
}

// The next code point of UTF-8 text, or -1 for a byte that starts no well-formed sequence (it is
// skipped alone). Overlong forms, surrogates and values past U+10FFFF are refused.
long NextCodePoint(const unsigned char*& p) {
    unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || (lead >= 0xE0 && lead < 0xF0 && length != 3)) return -1;
    long value = lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        if ((*p & 0xC0) != 0x80) return -1;
        value = value << 6 | (*p++ & 0x3F);
    }
    static constexpr long kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
    return value;
}

// The characters the built-in font draws as text: printable ASCII.
bool Drawable(long codePoint) {
    return codePoint >= 0x20 && codePoint <= 0x7E;
}

void PostPending(bool first) {
    // Ahead of everything, in typed order: the last character goes in first.
    if (first)
        for (size_t i = s_pending.size(); i-- > 0;)
            PostWindowMessage(WM_CHAR, (unsigned char)s_pending[i], 1, true);
    else
        for (char c : s_pending) PostWindowMessage(WM_CHAR, (unsigned char)c, 1);
    s_pending.clear();
}

// The characters a key makes whatever the text, as the platform's keyboard translation gives them.
int ControlCharacter(UINT virtualKey) {
    switch (virtualKey) {
        case VK_BACK:
            return 0x08;
        case VK_TAB:
            return 0x09;
        case VK_RETURN:
            return 0x0D;
        case VK_ESCAPE:
            return 0x1B;
        default:
            return 0;
    }
}

}  // namespace

void PlatformPostMouse(int action, int x, int y, unsigned held, int wheel) {
    if (action < 0 || action >= kMouseActions) return;
    if (SeamTakesMouse(action, x, y, held, wheel)) PostMouseMessage(action, x, y, held, wheel);
}

void PlatformPostText(const char* utf8) {
    if (utf8 && *utf8 && SeamTakesText(utf8)) PostTextCharacters(utf8);
}

void PostMouseMessage(int action, int x, int y, unsigned held, int wheel) {
    if (action < 0 || action >= kMouseActions) return;
    WPARAM wParam = held & kMouseHeldAll;
    if (action == kMouseWheel) wParam |= (WPARAM)(WORD)(short)Clamp16(wheel) << 16;
    LPARAM lParam = MAKELPARAM((WORD)(short)Clamp16(x), (WORD)(short)Clamp16(y));
    PostWindowMessage(kMouseMessages[action], wParam, lParam);
}

void PostTextCharacters(const char* utf8) {
    if (!s_takesText) return;
    const unsigned char* p = (const unsigned char*)utf8;
    while (*p) {
        long codePoint = NextCodePoint(p);
        if (Drawable(codePoint) && s_pending.size() < kPendingLimit) s_pending.push_back((char)codePoint);
    }
}

bool TranslateKeyDown(UINT virtualKey) {
    // The text typed with the key, then what the key itself makes (Backspace, Return...).
    int control = s_takesText ? ControlCharacter(virtualKey) : 0;
    if (control) s_pending.push_back((char)control);
    if (s_pending.empty()) return false;
    PostPending(true);
    return true;
}

void ReleaseStrayText(bool keyDownWaiting) {
    if (!s_pending.empty() && !keyDownWaiting) PostPending(false);
}

bool FocusMessages(bool focus) {
    if (!s_focusKnown) {
        s_focusKnown = true;
        s_lastFocus = focus;
        return false;
    }
    if (focus == s_lastFocus) return false;
    s_lastFocus = focus;
    // Sent, as the platform sends them: the program first hears it is active, then the window;
    // losing the focus, the window first. The procedure may destroy the window in between.
    if (focus) {
        SendWindowMessage(WM_ACTIVATEAPP, TRUE, 0);
        SendWindowMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    } else {
        SendWindowMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        SendWindowMessage(WM_ACTIVATEAPP, FALSE, 0);
    }
    return true;
}

void ForgetWindowInput() {
    s_pending.clear();
    if (s_takesText) HostTakeText(false);
    s_takesText = false;
    s_focusKnown = false;
}

BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags) {
    (void)context;
    if (!PlatformIsWindow(window)) return FALSE;
    s_takesText = (flags & IACE_DEFAULT) != 0;
    if (!s_takesText) s_pending.clear();
    HostTakeText(s_takesText);
    return TRUE;
}

HIMC ImmAssociateContext(HWND window, HIMC context) {
    if (!PlatformIsWindow(window)) return nullptr;
    s_takesText = context != nullptr;
    if (!s_takesText) s_pending.clear();
    HostTakeText(s_takesText);
    return nullptr;
}
