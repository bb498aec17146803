// stub_host.cpp -- a host that does nothing: every call of the seam (platform/hosts/host.h) with a
// one-line body and what a real host must do there. A new host starts as a copy of this folder
// (platform/hosts/<name>/, with a block in CMakeLists.txt; HOSTS.md says the rest). The build
// compiles it and links the whole demo on it, so that it keeps step with the seam: a call the core
// needs and the stub lacks, or a call whose signature changed, fails the build. On this host the
// demo ends at once, as on a machine without a display.
#include "platform/hosts/host.h"
#include "platform/hosts/services.h"

// Open the one window, width by height (the program's frame; a window may show it larger), or
// return false when the machine has no display for it, having said why in one line on standard
// error: the program then ends with status 1.
bool HostOpenWindow(int, int) {
    return false;
}
// Show title as the window's title (a page may keep its own).
void HostSetWindowTitle(const char*) {}
// Close the window; nothing of it stays on the screen.
void HostCloseWindow() {}
// The desktop's size in pixels, as it was before any mode change.
void HostScreenSize(int* width, int* height) {
    *width = 640;
    *height = 480;
}
// Whether the window has the keyboard; the core silences the sounds that want the focus without it.
bool HostHasFocus() {
    return true;
}
// Whether the window can be seen at all: false while it is minimised or hidden.
bool HostWindowShown() {
    return true;
}
// Show or hide the mouse pointer over the window.
void HostSetCursorVisible(bool) {}
// Start or end the machine's typed text (an input method), which comes back as PlatformPostText.
void HostTakeText(bool) {}

// Post the input that is waiting, without blocking: each key as PlatformPostKey (a virtual-key code,
// whether Alt is held, whether it repeats), the mouse as PlatformPostMouse (in the frame's pixels),
// typed text as PlatformPostText, the window's close button as PlatformPostClose.
void HostPollEvents() {}
// Block until input may have come (the core polls again after). With no input ever to come, a close.
void HostWaitEvents() {
    PlatformPostClose();
}
// The idle hook, before a pass with nothing waiting: rest until the next event or frame time, hand
// control back to the machine for a moment, or do nothing.
void HostBeforeIdle() {}

// Show the finished frame (height rows of width palette indexes, pitch bytes apart, valid only
// during the call): ExpandFrame turns it into 32-bit pixels through palette.argb or palette.rgba.
void HostPresent(const uint8_t*, int, int, int, const HostPalette&) {}

// Show a modal box and return the button pressed (1, OK) once it is dismissed; while it is up, a
// host whose box lets the program's messages run calls PlatformDispatchWaiting.
int HostMessageBox(const char*, const char*, unsigned) {
    return 1;
}

// A clock in milliseconds that wraps at 2^32; the program's only time.
uint32_t HostMilliseconds() {
    return 0;
}

// Open stereo 16-bit output at a rate of the host's choosing (*rate), which pulls PlatformMixAudio
// (on any thread), or return false when the machine has no sound.
bool HostOpenAudio(int*) {
    return false;
}
// Stop and release the output: PlatformMixAudio is not called after this returns.
void HostCloseAudio() {}
// Keep the output from pulling PlatformMixAudio until HostUnlockAudio, while what plays changes.
void HostLockAudio() {}
void HostUnlockAudio() {}

// A saved file was written whole into folder: copy it into whatever storage outlasts the program
// where the folder itself does not (a page's); a host whose folder is on a disk does nothing.
void HostSavedFileWritten(const char*, const char*) {}
