// services.h -- what the platform core offers every host: input into the message queue, the modal
// loop, mixed audio and palette expansion. Plain C++ types only, like host.h. The engine never
// includes this; what only the test double and the tests need is in platform/probe/probe.h.
#pragma once

#include <cstdint>

struct HostPalette;

// A key went down (repeat: it was already down) or up, as a virtual-key code. altHeld: an Alt key
// is held. The platform decides from these whether it is a system key message (WM_SYSKEYDOWN or
// WM_SYSKEYUP: Alt held, or the key is F10 or Alt itself) and sets the message's state bits.
void PlatformPostKey(int virtualKey, bool down, bool altHeld, bool repeat);
// The mouse, over the picture: x and y in the frame's pixels (0, 0 its top left corner), whatever the
// window's scale. action is one of kMouse*; held has a bit for each button held after the event and
// for Shift and Control (kMouseHeld*, the platform's MK_* values); wheel is the turn for
// kMouseWheel, 120 a notch, away from the user positive. The platform makes the mouse message.
enum : int {
    kMouseMove = 0,
    kMouseLeftDown,
    kMouseLeftUp,
    kMouseRightDown,
    kMouseRightUp,
    kMouseMiddleDown,
    kMouseMiddleUp,
    kMouseWheel,
    kMouseActions
};
enum : unsigned {
    kMouseHeldLeft = 0x01,
    kMouseHeldRight = 0x02,
    kMouseHeldShift = 0x04,
    kMouseHeldControl = 0x08,
    kMouseHeldMiddle = 0x10,
    kMouseHeldAll = 0x1F
};
void PlatformPostMouse(int action, int x, int y, unsigned held, int wheel);
// Text the user typed, as UTF-8 (after the key that made it, if any, was posted). TranslateMessage
// makes a WM_CHAR of each character the built-in font can draw; the rest are dropped.
void PlatformPostText(const char* utf8);
// The user asked to close the window (the close button, SIGINT): WM_CLOSE goes to it.
void PlatformPostClose();
// A modal box's loop: dispatch every waiting message to its window; a quit stays pending.
void PlatformDispatchWaiting();

// The player's master volume, 0 to 100 (percent of full amplitude, 100 the default), and the
// mute: both scale everything the mixer puts out, whatever the program asked of its buffers.
void PlatformSetMasterVolume(int percent);
int PlatformMasterVolume();
void PlatformSetMuted(bool muted);
bool PlatformMuted();

// The audio output pulls frames interleaved left, right, at the rate HostOpenAudio gave. It may
// run on the host's audio thread.
void PlatformMixAudio(int16_t* out, int frames);

// Writes width by height 32-bit pixels to out (outPitch bytes per row) from the indexes at pixels
// (pitch bytes per row), through a 256-word table such as HostPalette::argb or ::rgba. out may be
// memory that is written only, such as a locked texture.
void ExpandFrame(const uint8_t* pixels, int pitch, int width, int height, const uint32_t* table,
                 uint32_t* out, int outPitch);

// The picture the display holds now: the primary surface's pixels (the frame the last flip handed
// to HostPresent, or what has been drawn into the primary since) and the palette it was handed
// with. For a host that draws the picture again (a window uncovered or resized) without a copy of
// its own; valid until the program runs again. False when no frame has been shown, or its surface
// is gone.
struct ShownFrame {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    const HostPalette* palette = nullptr;
};
bool PlatformShownFrame(ShownFrame* frame);
