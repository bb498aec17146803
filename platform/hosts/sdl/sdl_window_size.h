// sdl_window_size.h -- how big the SDL host's window is: SEAGAME_WINDOWED's scale, and the largest
// whole multiple of the frame that fits the desktop's work area with the window's frame around it.
// Pure arithmetic, tested without a window.
#pragma once

// The scale SEAGAME_WINDOWED asks for: N (1 to kMostWindowedScale) opens a window N times the
// frame; anything else (unset, 0, not a number) means full screen, 0. understood (when not null)
// is false for a value set that is not such a scale, which the user is then told about.
constexpr int kMostWindowedScale = 16;
int WindowedScale(const char* value, bool* understood = nullptr);

// The largest whole multiple of frameWidth by frameHeight whose window, with borderWidth and
// borderHeight more for its frame, fits an area of areaWidth by areaHeight; at least 1.
int LargestWholeScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight, int borderWidth,
                      int borderHeight);
