// sdl_input_mouse.h -- where a point of the window lies in the frame: the letterboxed rectangle
// worked out as the present paths do, read backwards. Pure arithmetic, tested without a window.
#pragma once

#include "platform/hosts/sdl/sdl_present_fit.h"

struct MousePlace {
    int windowWidth = 0;  // the window's size in the units SDL gives mouse positions in
    int windowHeight = 0;
    int outputWidth = 0;  // the size in pixels the frame is drawn into (larger on a high-density screen)
    int outputHeight = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    FitMode mode = FitMode::Auto;
};

// The frame pixel shown under the window point (x, y): true when it lies on the picture, false on
// the letterbox or outside the window, with *frameX and *frameY then held to the picture's nearest
// edge (a drag that leaves the picture goes on at its edge).
bool FramePointAt(const MousePlace& place, int x, int y, int* frameX, int* frameY);
