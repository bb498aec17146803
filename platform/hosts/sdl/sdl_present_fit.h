// sdl_present_fit.h -- where a frame goes in a window: the letterboxed rectangle both present paths draw the
// frame into, from the window's size, the frame's size and a way of scaling. Pure arithmetic, so
// it can be tested without a window; ScaleMode beside it reads the user's choice of way.
#pragma once

enum class FitMode {
    // Whole multiples once the window holds twice the frame (every pixel the same size); below
    // that the largest size that fits, since a whole multiple would leave the frame at its own size.
    Auto,
    // Whole multiples only, bars around them, however much room that leaves (SEAGAME_SCALE=integer);
    // a window smaller than the frame still gets the largest size that fits.
    Integer,
};

// A rectangle of the window, in its pixels. Empty (width or height 0) when nothing can be shown.
struct FitRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline bool operator==(const FitRect& a, const FitRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const FitRect& a, const FitRect& b) {
    return !(a == b);
}

// The way SEAGAME_SCALE names: "integer" is Integer; anything else (unset too) is Auto.
// understood (when not null) is false for a value set that is not "integer".
FitMode FitModeNamed(const char* value, bool* understood = nullptr);
// Reads SEAGAME_SCALE's way, with a line on standard error for a value it does not know; the
// window's opening does, once.
void ReadScaleMode();
// SEAGAME_SCALE's way as last read: what both present paths fit the frame by.
FitMode ScaleMode();

// The frame's rectangle in the window, centred, keeping the frame's shape; the rest of the window
// is the letterbox.
FitRect FitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight, FitMode mode);
