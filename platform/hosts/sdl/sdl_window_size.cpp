// sdl_window_size.cpp -- the window's scale from SEAGAME_WINDOWED and from the desktop's work area.
#include "platform/hosts/sdl/sdl_window_size.h"

#include <algorithm>

int WindowedScale(const char* value, bool* understood) {
    if (understood) *understood = true;
    if (!value || !value[0]) return 0;
    int scale = 0;
    // Stopping once the value passes the limit keeps a long string of digits from overflowing:
    // "999" ends at 99 and becomes 0 below.
    for (const char* p = value; *p && scale <= kMostWindowedScale; p++) {
        if (*p < '0' || *p > '9' || (p == value && *p == '0')) {
            scale = 0;
            break;
        }
        scale = scale * 10 + (*p - '0');
    }
    if (scale > kMostWindowedScale) scale = 0;
    if (scale == 0 && understood) *understood = false;
    return scale;
}

int LargestWholeScale(int areaWidth, int areaHeight, int frameWidth, int frameHeight, int borderWidth,
                      int borderHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return 1;
    // A border below 0 counts as 0. An area 1920 wide with a border of 10 holds a 640 frame twice
    // (1910 / 640), not three times.
    int across = (areaWidth - std::max(borderWidth, 0)) / frameWidth;
    int down = (areaHeight - std::max(borderHeight, 0)) / frameHeight;
    return std::max(1, std::min(across, down));
}
