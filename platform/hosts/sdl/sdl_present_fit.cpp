// sdl_present_fit.cpp -- the frame's letterboxed rectangle in the window.
#include "platform/hosts/sdl/sdl_present_fit.h"
#include "platform/support/program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FitMode s_scaleMode = FitMode::Auto;  // SEAGAME_SCALE's way, as read when the window opened

FitRect Centred(int windowWidth, int windowHeight, int64_t width, int64_t height) {
    FitRect fit;
    fit.width = (int)std::min<int64_t>(width, windowWidth);
    fit.height = (int)std::min<int64_t>(height, windowHeight);
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

}  // namespace

FitMode FitModeNamed(const char* value, bool* understood) {
    bool integer = value && std::strcmp(value, "integer") == 0;
    if (understood) *understood = integer || !value || !value[0];
    return integer ? FitMode::Integer : FitMode::Auto;
}

void ReadScaleMode() {
    const char* value = std::getenv("SEAGAME_SCALE");
    bool understood = true;
    s_scaleMode = FitModeNamed(value, &understood);
    if (!understood)
        std::fprintf(stderr, "%s: SEAGAME_SCALE=%s is not 'integer'; the picture fills the window\n",
                     PlatformProgramName(), value);
}

FitMode ScaleMode() {
    return s_scaleMode;
}

FitRect FitFrame(int windowWidth, int windowHeight, int frameWidth, int frameHeight, FitMode mode) {
    if (windowWidth <= 0 || windowHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return FitRect{};
    int64_t w = windowWidth, h = windowHeight, fw = frameWidth, fh = frameHeight;
    int64_t whole = std::min(w / fw, h / fh);
    if ((mode == FitMode::Auto && whole >= 2) || (mode == FitMode::Integer && whole >= 1))
        return Centred(windowWidth, windowHeight, fw * whole, fh * whole);
    // The largest size of the frame's shape: full width with bars above and below, or full height
    // with bars at the sides, whichever the window's shape allows. Rounded down, never past it.
    if (w * fh <= h * fw) return Centred(windowWidth, windowHeight, w, w * fh / fw);
    return Centred(windowWidth, windowHeight, h * fw / fh, h);
}
