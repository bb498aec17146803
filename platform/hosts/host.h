// host.h -- the seam between the platform core and the machine under it. The core calls these;
// exactly one host implements them, chosen at build time (SEAGAME_HOST): platform/hosts/sdl/ (a
// real window, keyboard and sound), platform/hosts/web/ (a browser page) or platform/hosts/testing/
// (a scripted double); platform/hosts/stub/ does nothing, and is where a new host starts. The host
// talks back through platform/hosts/services.h. Plain C++ types only, so a
// host may include its machine's own headers (even the real <windows.h>) beside these.
// platform/hosts/HOSTS.md is the checklist for a new host.
//
// Every host provides:
//   a window and its events, an idle hook, a finished 8-bit frame shown through a 256-colour
//   palette, a modal message box, a mouse cursor, a millisecond clock, and an audio output that
//   pulls mixed samples.
#pragma once

#include <cstdint>

// One palette colour.
struct HostColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// The palette a frame is shown through. The platform keeps the tables in step with the colours,
// rebuilding them only when the colours change, so a host copies words and never converts.
struct HostPalette {
    HostColour colours[256];
    uint32_t argb[256];  // 0xAARRGGBB words, alpha opaque: a 32-bit ARGB texture's pixels
    uint32_t rgba[256];  // words whose bytes lie in memory as red, green, blue, alpha: canvas pixels
    bool changed;        // the colours differ from the last frame's (always true for the first)
};

// CreateWindowExA: open the one window; false when the machine has no display for it.
bool HostOpenWindow(int width, int height);
// CreateWindowExA with a window name that is not empty, once the window is open: its title.
void HostSetWindowTitle(const char* title);
// DestroyWindow: close it again.
void HostCloseWindow();
// GetSystemMetrics: the desktop's size in pixels, before any mode change.
void HostScreenSize(int* width, int* height);
// GetFocus, and each look at the messages: whether the window has the keyboard. Without it the
// mixer silences the buffers made without DSBCAPS_GLOBALFOCUS.
bool HostHasFocus();
// Flip: whether the window can be seen at all (not minimised, not hidden). Frames made for a
// window that cannot be seen are not presented.
bool HostWindowShown();
// ShowCursor: the display counter crossed 0 one way or the other.
void HostSetCursorVisible(bool visible);
// ImmAssociateContextEx / ImmAssociateContext: whether the program takes typed text. Off until it
// asks, so a program that reads only keys never starts the machine's input method.
void HostTakeText(bool take);

// PeekMessageA and GetMessageA: post waiting input with PlatformPostKey, PlatformPostMouse,
// PlatformPostText and PlatformPostClose.
void HostPollEvents();
// GetMessageA with nothing waiting: block until the host has input (then poll again).
void HostWaitEvents();
// PeekMessageA found the queue empty, so the program is about to make an idle pass. A host may
// post input here (it is handled before that pass), wait for the next event or frame time, or
// hand control back to its machine for a moment.
void HostBeforeIdle();

// Flip: show a finished frame. pixels holds height rows of width palette indexes, pitch bytes
// apart. ExpandFrame (services.h) turns it into 32-bit pixels through one of the palette's tables.
void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette);

// MessageBoxA: show a modal box and return when it is dismissed; a host whose box lets the
// program's messages through calls PlatformDispatchWaiting meanwhile. type holds MessageBoxA's
// bits (0x10 an error icon, 0x30 a warning); returns the button pressed, 1 for OK.
int HostMessageBox(const char* text, const char* title, unsigned type);

// timeGetTime: milliseconds, wrapping at 2^32.
uint32_t HostMilliseconds();

// DirectSoundCreate: open the audio output, stereo 16-bit at *rate frames a second, which pulls
// from PlatformMixAudio; false when the machine has none.
bool HostOpenAudio(int* rate);
// The last sound device is released.
void HostCloseAudio();
// Keep the audio output from pulling while the engine's thread changes what is playing.
void HostLockAudio();
void HostUnlockAudio();

// A saved file of the program was written whole into folder (PlatformSavedFileWritten): a host
// whose files vanish with it (a page's) copies it into storage that lasts; the others do nothing.
void HostSavedFileWritten(const char* folder, const char* name);
