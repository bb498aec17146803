// frame_tap_internal.h -- what the display tells the frame tap (frame_tap.cpp).
#pragma once

struct Surface;

// Flip presented primary's memory through its shown palette.
void FramePresented(const Surface* primary);
// surface's memory is freed or replaced: a frame on screen there is gone.
void FrameMemoryGone(const Surface* surface);
