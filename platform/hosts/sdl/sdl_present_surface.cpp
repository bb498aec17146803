// sdl_present_surface.cpp -- the surface present path, for machines whose GL runs on the CPU: the frame
// expanded through its palette and scaled nearest-neighbour straight into the window's own
// surface (shared memory on X11) in one pass, in the surface's own pixel format. The letterbox
// bars are written only when the window's size or the palette's entry 0 changes, and only the
// frame's rectangle is sent to the display otherwise.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/support/program.h"

namespace {

SurfaceState& S() {
    return g_sdl.surface;
}

// The surface's words for the palette: the ARGB table itself where the surface is ARGB or XRGB
// (the display ignores the X byte), else the table rebuilt in its order.
const uint32_t* Table(const SDL_Surface* surface, const uint32_t* argb, bool changed) {
    Uint32 format = surface->format->format;
    S().ownTable = format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888;
    if (!S().ownTable) return argb;
    if (changed)
        for (int i = 0; i < 256; i++)
            S().table[i] =
                SDL_MapRGB(surface->format, (Uint8)(argb[i] >> 16), (Uint8)(argb[i] >> 8), (Uint8)argb[i]);
    return S().table;
}

// The window's surface now, or null (said once) when there is none to be had.
SDL_Surface* Surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(g_sdl.window);
    if (!surface || surface->format->BytesPerPixel != 4) {
        if (!S().failed)
            std::fprintf(stderr, "%s: the window's surface %s\n", PlatformProgramName(),
                         surface ? "is not 32 bits a pixel" : SDL_GetError());
        S().failed = true;
        return nullptr;
    }
    S().failed = false;
    if (surface != S().surface) {
        S().surface = surface;
        S().barsShown = false;
    }
    return surface;
}

// Writes the kept frame into the surface; returns whether the bars were written as well.
bool Draw(SDL_Surface* surface, bool paletteChanged) {
    SurfaceState& s = S();
    FitRect fit = FitFrame(surface->w, surface->h, s.frameWidth, s.frameHeight, ScaleMode());
    if (fit != s.plan.fit) s.barsShown = false;
    PlanScale(&s.plan, s.frameWidth, s.frameHeight, fit);
    const uint32_t* table = Table(surface, s.argb, paletteChanged || !s.barsShown);
    PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
    bool bars = !s.barsShown || table[0] != s.barColour;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    target.pixels = static_cast<uint8_t*>(surface->pixels);
    if (bars) FillBars(target, fit, table[0]);
    s.barsShown = true;
    s.barColour = table[0];
    if (fit.width > 0 && fit.height > 0) ScaleFrame(s.frame.data(), s.frameWidth, table, s.plan, target);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return bars;
}

}  // namespace

// SDL would otherwise put a window's surface in a GL texture of its own renderer: the cost this
// path is here to avoid.
bool OpenSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    S() = SurfaceState();
    return Surface() != nullptr;
}

void CloseSurface() {
    S() = SurfaceState();
}

void SurfaceShowAgain() {
    // Before the first frame the X server paints the window black itself.
    if (S().frame.empty() && g_sdl.blackByServer) return;
    SDL_Surface* surface = Surface();
    if (!surface) return;
    if (!S().frame.empty()) {
        Draw(surface, false);
    } else if (!S().barsShown) {
        // Before the first frame: black, rather than whatever the window held.
        PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        FillBars(target, FitRect{}, SDL_MapRGB(surface->format, 0, 0, 0));
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(g_sdl.window);
}

void SurfacePresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    SDL_Surface* surface = Surface();
    if (!surface) return;
    SurfaceState& s = S();
    // The frame is kept, in 8 bits, to draw again after a resize while nothing new is shown.
    s.frame.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        std::memcpy(&s.frame[(size_t)y * width], pixels + (size_t)y * pitch, (size_t)width);
    s.frameWidth = width;
    s.frameHeight = height;
    std::memcpy(s.argb, palette.argb, sizeof s.argb);
    bool bars = Draw(surface, palette.changed);
    SDL_Rect picture = {s.plan.fit.x, s.plan.fit.y, s.plan.fit.width, s.plan.fit.height};
    if (g_sdl.blackByServer) {
        PaintWindowBlack(g_sdl.window, false);
        g_sdl.blackByServer = false;
    }
    PaceAndShow([&] {
        if (bars || picture.w <= 0 || picture.h <= 0)
            SDL_UpdateWindowSurface(g_sdl.window);
        else
            SDL_UpdateWindowSurfaceRects(g_sdl.window, &picture, 1);
    });
}
