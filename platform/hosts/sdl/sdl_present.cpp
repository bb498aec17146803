// sdl_present.cpp -- showing a finished 8-bit frame, on the path the machine is best served by:
// SDL's accelerated renderer where GL runs on a GPU, the window's own surface where it runs on
// the CPU (Mesa's llvmpipe, softpipe, swrast) or there is none. The GL driver is asked which it
// is where the machine has a GPU to run it on; SEAGAME_RENDER=gpu|software forces one;
// SEAGAME_VERBOSE=1 says which and why.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hosts/host.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_present_glprobe.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

const char* PathName(PresentPath path) {
    return path == PresentPath::Gpu ? "SDL's accelerated renderer" : "the window's own surface";
}

// The answer of the child started with the video, or, for a host whose video someone else
// started (the tests), what a driver without GL says.
GlAnswer Answer() {
    GlAnswer answer = TakeGlAnswer();
    if (answer.kind != GlAnswer::NotAsked) return answer;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (!std::strcmp(driver, "dummy") || !std::strcmp(driver, "offscreen"))) {
        answer.kind = GlAnswer::NoGl;
        answer.text = std::string("SDL's ") + driver + " video driver";
    }
    return answer;
}

}  // namespace

PathChoice ChoosePath() {
    const char* verbose = std::getenv("SEAGAME_VERBOSE");
    g_sdl.verbose = verbose && std::strcmp(verbose, "1") == 0;
    PathChoice choice = ChoosePresentPath(std::getenv("SEAGAME_RENDER"), Answer());
    if (g_sdl.verbose || choice.refused || choice.risky)
        std::fprintf(stderr, "%s: frames go through %s: %s\n", PlatformProgramName(), PathName(choice.path),
                     choice.why.c_str());
    return choice;
}

// A GPU path that cannot be had falls back to the surface; a surface that cannot be had tries the
// GPU before giving up.
bool OpenPresent(PresentPath path) {
    g_sdl.path = path;
    if (path == PresentPath::Gpu) {
        if (OpenRenderer()) return true;
        UseSurfaceInstead("renderer");
        return g_sdl.path == PresentPath::Surface;
    }
    if (OpenSurface()) return true;
    std::fprintf(stderr, "%s: trying SDL's renderer instead\n", PlatformProgramName());
    CloseSurface();
    g_sdl.path = PresentPath::Gpu;
    return OpenRenderer();
}

// what could not be made: the renderer or a texture. Leaves the path on Gpu, with no renderer,
// when the surface cannot be had either.
void UseSurfaceInstead(const char* what) {
    std::fprintf(stderr,
                 "%s: SDL's accelerated %s could not be made (%s); frames go through the window's "
                 "own surface\n",
                 PlatformProgramName(), what, SDL_GetError());
    CloseRenderer();
    if (OpenSurface()) {
        g_sdl.path = PresentPath::Surface;
        return;
    }
    CloseSurface();
}

void ClosePresent() {
    CloseRenderer();
    CloseSurface();
}

void FitPicture() {
    if (g_sdl.path == PresentPath::Gpu) FitRenderer();
}

// Shows the last frame again (or black before the first), for a window uncovered or resized.
void ShowAgain() {
    if (!g_sdl.window) return;
    if (g_sdl.path == PresentPath::Gpu)
        RendererShowAgain();
    else
        SurfaceShowAgain();
}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!g_sdl.window || width <= 0 || height <= 0) return;
    if (g_sdl.path == PresentPath::Gpu) {
        if (!g_sdl.renderer) return;
        if (RendererPresent(pixels, pitch, width, height, palette)) return;
        UseSurfaceInstead("texture");
        if (g_sdl.path != PresentPath::Surface) return;
    }
    SurfacePresent(pixels, pitch, width, height, palette);
}
