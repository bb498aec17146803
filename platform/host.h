// host.h -- the seam between the platform core and the machine under it. The core calls these;
// exactly one host implements them, chosen at link time: platform/sdl/ (a real window, keyboard and
// sound) or platform/testing/ (a scripted double). The host talks back through platform/core.h.
//
// Every host provides:
//   a window and its events, a finished 8-bit frame shown through a 256-entry palette, a modal
//   message box, a mouse cursor, a millisecond clock, an audio output that pulls mixed samples,
//   and the row pitch of new surfaces. A host with nothing to inject returns 0 from HostFault.
#pragma once

#include <cstdint>

#include "platform/ddraw.h"

// CreateWindowExA: open the one window; false when the machine has no display for it.
bool HostOpenWindow(int width, int height);
// DestroyWindow: close it again.
void HostCloseWindow();
// GetSystemMetrics: the desktop's size in pixels, before any mode change.
void HostScreenSize(int* width, int* height);
// GetFocus: whether the window has the keyboard.
bool HostHasFocus();
// ShowCursor: the display counter crossed 0 one way or the other.
void HostSetCursorVisible(bool visible);

// PeekMessageA and GetMessageA: post waiting input with PlatformPostKey and PlatformPostClose.
void HostPollEvents();
// GetMessageA with nothing waiting: block until the host has input (then poll again).
void HostWaitEvents();
// PeekMessageA found the queue empty, so the program is about to make an idle pass; a scripted
// host may post input here, which is then handled before that pass.
void HostBeforeIdle();

// Flip: show a finished frame. pixels holds height rows of width palette indexes, pitch bytes
// apart; palette holds 256 entries, and paletteChanged says whether they differ from last time.
void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const PALETTEENTRY* palette,
                 bool paletteChanged);
// CreateSurface: the row pitch in bytes for a new surface of this width (at least the width).
int HostSurfacePitch(int width);

// MessageBoxA: show a modal box and return when it is dismissed; a host whose box lets the
// program's messages through calls PlatformDispatchWaiting meanwhile. Returns the button (IDOK).
int HostMessageBox(const char* text, const char* title, unsigned type);

// timeGetTime: milliseconds, wrapping at 2^32.
uint32_t HostMilliseconds();

// Every platform call asks first: 0 to go on, or the failure code the call must return now.
// call is the function's name, for example "DirectDrawCreate" or "IDirectDrawSurface::Lock".
int32_t HostFault(const char* call);

// DirectSoundCreate: open the audio output, stereo 16-bit at *rate frames a second, which pulls
// from PlatformMixAudio; false when the machine has none.
bool HostOpenAudio(int* rate);
// The last sound device is released.
void HostCloseAudio();
// Keep the audio output from pulling while the engine's thread changes what is playing.
void HostLockAudio();
void HostUnlockAudio();
