// sdl_present_gpu.cpp -- the GPU present path: the frame expanded through its palette into a
// streaming texture, drawn with nearest-neighbour pixels into its letterboxed rectangle by SDL's
// accelerated renderer, with vsync where that keeps the rate.
#include <SDL.h>

#include <cstdio>

#include "platform/hosts/services.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

int DisplayHz() {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(g_sdl.window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// Makes the streaming texture match a frame of width by height.
bool PrepareTexture(int width, int height) {
    if (g_sdl.texture && g_sdl.textureWidth == width && g_sdl.textureHeight == height) return true;
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    g_sdl.textureWidth = g_sdl.textureHeight = 0;
    g_sdl.textureHoldsFrame = false;
    // Read when the texture is made: big square pixels, not a blur.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    if (!g_sdl.texture) return false;
    SDL_SetTextureScaleMode(g_sdl.texture, SDL_ScaleModeNearest);
    g_sdl.textureWidth = width;
    g_sdl.textureHeight = height;
    FitRenderer();
    return true;
}

void Draw() {
    const HostColour& bar = g_sdl.barColour;
    SDL_SetRenderDrawColor(g_sdl.renderer, bar.red, bar.green, bar.blue, 255);
    SDL_RenderClear(g_sdl.renderer);
    if (!g_sdl.texture || !g_sdl.textureHoldsFrame) return;
    SDL_Rect place = {g_sdl.fit.x, g_sdl.fit.y, g_sdl.fit.width, g_sdl.fit.height};
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, &place);
}

}  // namespace

// Only accelerated renderers: SDL's software renderer is the surface path done at twice the cost.
bool OpenRenderer() {
    bool vsync = WantVsync(Pacer().rate, DisplayHz(), g_sdl.rateAsked);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, flags);
    // A driver that refuses vsync still gives a picture, paced by the host.
    if (!g_sdl.renderer && vsync)
        g_sdl.renderer = SDL_CreateRenderer(g_sdl.window, -1, SDL_RENDERER_ACCELERATED);
    if (!g_sdl.renderer) return false;
    if (g_sdl.verbose) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(g_sdl.renderer, &info) == 0)
            std::fprintf(stderr, "%s: SDL's %s renderer, vsync %s\n", PlatformProgramName(), info.name,
                         (info.flags & SDL_RENDERER_PRESENTVSYNC) ? "on" : "off");
    }
    return true;
}

void CloseRenderer() {
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    if (g_sdl.renderer) SDL_DestroyRenderer(g_sdl.renderer);
    g_sdl.texture = nullptr;
    g_sdl.renderer = nullptr;
    g_sdl.textureWidth = g_sdl.textureHeight = 0;
    g_sdl.textureHoldsFrame = false;
}

void FitRenderer() {
    if (!g_sdl.renderer || !g_sdl.textureWidth) return;
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(g_sdl.renderer, &outWidth, &outHeight);
    g_sdl.fit = FitFrame(outWidth, outHeight, g_sdl.textureWidth, g_sdl.textureHeight, ScaleMode());
}

void RendererShowAgain() {
    if (!g_sdl.renderer) return;
    Draw();
    SDL_RenderPresent(g_sdl.renderer);
}

// False when the texture cannot be had: the caller turns to the surface path.
bool RendererPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!PrepareTexture(width, height)) return false;
    void* locked = nullptr;
    int lockedPitch = 0;
    // The lock hands out write-only memory: the whole frame is written straight into it.
    if (SDL_LockTexture(g_sdl.texture, nullptr, &locked, &lockedPitch) != 0) return false;
    ExpandFrame(pixels, pitch, width, height, palette.argb, static_cast<uint32_t*>(locked), lockedPitch);
    SDL_UnlockTexture(g_sdl.texture);
    g_sdl.textureHoldsFrame = true;
    g_sdl.barColour = palette.colours[0];
    Draw();
    PaceAndShow(ShowWaits::ForItsTime, [] { SDL_RenderPresent(g_sdl.renderer); });
    return true;
}
