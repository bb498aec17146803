// sdl_window_size.cpp -- the window's scale from SEAGAME_WINDOWED and from the desktop's work area.
#include "platform/hosts/sdl/sdl_window_size.h"

#include <algorithm>

int WindowedScale(const char* value) {
    if (!value || value[0] < '1' || value[0] > '9') return 0;
    int scale = 0;
    for (const char* p = value; *p; p++) {
        if (*p < '0' || *p > '9') return 0;
        scale = scale * 10 + (*p - '0');
        if (scale > kMostWindowedScale) return 0;
    }
    return scale;
}

int LargestWholeScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight, int borderWidth,
                      int borderHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    int across = (areaWidth - std::max(borderWidth, 0)) / frameWidth;
    int down = (areaHeight - std::max(borderHeight, 0)) / frameHeight;
    return std::max(1, std::min(across, down));
}
