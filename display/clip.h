// clip.h -- the clip rectangle that every drawing call of the engine takes.
#pragma once

// All four bounds are inclusive.
struct ClipRect {
    int left;
    int right;
    int top;
    int bottom;
};
