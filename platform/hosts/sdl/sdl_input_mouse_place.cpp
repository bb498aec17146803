// sdl_input_mouse_place.cpp -- a window point into the frame's pixels, through the letterboxed fit.
#include <cstdint>

#include "platform/hosts/sdl/sdl_input_mouse.h"

namespace {

// The frame pixel under output pixel i of a rectangle `out` pixels long showing `in` pixels: the
// one under its centre, as the surface path's scaling chooses it.
int64_t FramePixel(int64_t i, int in, int out) {
    int64_t twice = 2 * i + 1;
    int64_t value = twice * in / (2 * (int64_t)out);
    if (twice < 0 && (twice * in) % (2 * (int64_t)out) != 0) value--;  // rounds down below 0 too
    return value;
}

int Held(int64_t value, int size, bool* inside) {
    if (value < 0 || value >= size) *inside = false;
    return (int)(value < 0 ? 0 : value >= size ? size - 1 : value);
}

}  // namespace

bool FramePointAt(const MousePlace& place, int x, int y, int* frameX, int* frameY) {
    *frameX = 0, *frameY = 0;
    if (place.windowWidth <= 0 || place.windowHeight <= 0 || place.outputWidth <= 0 ||
        place.outputHeight <= 0 || place.frameWidth <= 0 || place.frameHeight <= 0)
        return false;
    FitRect fit =
        FitFrame(place.outputWidth, place.outputHeight, place.frameWidth, place.frameHeight, place.mode);
    if (fit.width <= 0 || fit.height <= 0) return false;
    // The window's units into output pixels: the output pixel whose area holds the point.
    int64_t outX = (int64_t)x * place.outputWidth / place.windowWidth;
    int64_t outY = (int64_t)y * place.outputHeight / place.windowHeight;
    if (x < 0) outX = -1;
    if (y < 0) outY = -1;
    bool inside = true;
    *frameX = Held(FramePixel(outX - fit.x, place.frameWidth, fit.width), place.frameWidth, &inside);
    *frameY = Held(FramePixel(outY - fit.y, place.frameHeight, fit.height), place.frameHeight, &inside);
    return inside;
}
