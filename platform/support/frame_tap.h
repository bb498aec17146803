// frame_tap.h -- the frames the core presents, for a host that saves them (a screenshot, a GIF):
// a function called with each frame as it goes to the host, and the frame on screen now. The core
// implements these (platform/core/frame_tap.cpp).
#pragma once

#include <cstdint>

#include "platform/support/pictures.h"

// Called with every frame presented, on the thread that presents it, with the program's clock
// when it was made (the last timeGetTime reading: in a replay, the recorded one). The frame is
// the caller's only during the call. nullptr stops the calls.
using FrameTap = void (*)(const PictureFrame& frame, uint32_t milliseconds);
void SetFrameTap(FrameTap tap);

// The frame on screen, as the last present showed it; valid until the next present or until the
// display is released. False when nothing has been shown.
bool FrameOnScreen(PictureFrame* frame);

// The program's clock as the frames carry it: the last timeGetTime reading.
uint32_t FrameClock();
