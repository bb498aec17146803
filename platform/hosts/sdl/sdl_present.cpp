// sdl_present.cpp -- showing a finished 8-bit frame: expanded through its palette into a streaming
// texture, scaled with nearest-neighbour pixels and letterboxed in the window, presented on its
// frame time.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "platform/hosts/core.h"
#include "platform/hosts/host.h"
#include "platform/hosts/sdl/fit.h"
#include "platform/hosts/sdl/sdl_internal.h"

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // Vsync keeps frames from tearing; drivers that refuse it still get a picture, paced by the host.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                               SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer) return renderer;
    }
    return nullptr;
}

// Letterboxes the frame in the window's present size, as SEAGAME_SCALE asks.
void FitPicture() {
    if (!g_sdl.renderer || !g_sdl.textureWidth) return;
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(g_sdl.renderer, &outWidth, &outHeight);
    static const FitMode mode = FitModeNamed(std::getenv("SEAGAME_SCALE"));
    g_sdl.fit = FitFrame(outWidth, outHeight, g_sdl.textureWidth, g_sdl.textureHeight, mode);
}

namespace {

void CopyFrame() {
    SDL_Rect place = {g_sdl.fit.x, g_sdl.fit.y, g_sdl.fit.width, g_sdl.fit.height};
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, &place);
}

}  // namespace

// Makes the streaming texture and the logical size match a frame of width by height.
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
    FitPicture();
    return true;
}

// Shows the last frame again (or black before the first), for a window uncovered or resized.
void ShowAgain() {
    if (!g_sdl.renderer) return;
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    if (g_sdl.texture && g_sdl.textureHoldsFrame) CopyFrame();
    SDL_RenderPresent(g_sdl.renderer);
}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!g_sdl.renderer || width <= 0 || height <= 0 || !PrepareTexture(width, height)) return;
    void* locked = nullptr;
    int lockedPitch = 0;
    // The lock hands out write-only memory: the whole frame is written straight into it.
    if (SDL_LockTexture(g_sdl.texture, nullptr, &locked, &lockedPitch) != 0) return;
    ExpandFrame(pixels, pitch, width, height, palette.argb, static_cast<uint32_t*>(locked), lockedPitch);
    SDL_UnlockTexture(g_sdl.texture);
    g_sdl.textureHoldsFrame = true;
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    CopyFrame();
    // The flip waits for its frame time, as a flip waits for the vertical blank of a 60 Hz display.
    SleepUntil(PacerSchedule(Pacer(), NowMicroseconds()));
    SDL_RenderPresent(g_sdl.renderer);
    g_sdl.presents++;
    SleepUntil(PacerNextStart(Pacer()));
}
