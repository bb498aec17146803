// blit_bench.cpp -- BltFast on the test host beside the same copies with SDL2's software surfaces:
// a whole 640 by 480 frame copied opaque, and a 128 by 290 ship copied with its colour key.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "bench/support/surfaces.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/platform_setup.h"

namespace {

constexpr int kShipWidth = 128, kShipHeight = 290;
constexpr int kShipX = 256, kShipY = 95;

// A ship seen from above on colour 0: a pointed hull covering about half its box, painted in
// stripes, so the key comes in runs as it does in the real picture.
std::vector<uint8_t> ShipPixels() {
    std::vector<uint8_t> pixels((size_t)kShipWidth * kShipHeight, 0);
    for (int y = 0; y < kShipHeight; y++) {
        double t = 2.0 * y / (kShipHeight - 1) - 1.0;
        int half = (int)std::lround(48.0 * (1.0 - t * t));
        for (int x = 64 - half; x < 64 + half; x++)
            pixels[(size_t)y * kShipWidth + x] = (uint8_t)(1 + (x / 8 + y / 16) % 200);
    }
    return pixels;
}

std::vector<uint8_t> SeaPixels() {
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) pixels[y * 640 + x] = (uint8_t)(201 + (x / 5 + y / 3) % 50);
    return pixels;
}

// Our side: a device and three offscreen surfaces on the test host.
struct Ours {
    IDirectDraw2* device = nullptr;
    IDirectDrawSurface *frame = nullptr, *sea = nullptr, *ship = nullptr;

    IDirectDrawSurface* Make(int width, int height, const std::vector<uint8_t>& pixels) {
        DDSURFACEDESC desc = OffscreenDesc(width, height);
        IDirectDrawSurface* surface = nullptr;
        device->CreateSurface(&desc, &surface, nullptr);
        WriteSurfacePixels(surface, pixels);
        DDCOLORKEY key = {0, 0};
        surface->SetColorKey(DDCKEY_SRCBLT, &key);
        return surface;
    }

    Ours() {
        device = MakeTestDevice();
        device->SetCooperativeLevel(MakeTestWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        frame = Make(640, 480, std::vector<uint8_t>(640 * 480, 0));
        sea = Make(640, 480, SeaPixels());
        ship = Make(kShipWidth, kShipHeight, ShipPixels());
    }
    std::vector<uint8_t> FramePixels() { return ReadSurfacePixels(frame); }
};

// SDL's side: INDEX8 surfaces sharing one palette, so its blits are plain copies too.
struct Sdl {
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Surface *frame = nullptr, *sea = nullptr, *ship = nullptr;

    SDL_Surface* Make(int width, int height, const std::vector<uint8_t>& pixels) {
        return MakeIndex8Surface(palette, width, height, pixels);
    }
    Sdl() {
        frame = Make(640, 480, std::vector<uint8_t>(640 * 480, 0));
        sea = Make(640, 480, SeaPixels());
        ship = Make(kShipWidth, kShipHeight, ShipPixels());
        SDL_SetColorKey(ship, SDL_TRUE, 0);
    }
    std::vector<uint8_t> FramePixels() { return SdlSurfacePixels(frame); }
};

void BM_OpaqueFrame_Ours(benchmark::State& state) {
    Ours& ours = TheOne<Ours>();
    for (auto _ : state) {
        ours.frame->BltFast(0, 0, ours.sea, nullptr, DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

void BM_OpaqueFrame_Sdl(benchmark::State& state) {
    Sdl& sdl = TheOne<Sdl>();
    for (auto _ : state) {
        SDL_Rect at = {0, 0, 640, 480};
        SDL_BlitSurface(sdl.sea, nullptr, sdl.frame, &at);
        benchmark::ClobberMemory();
    }
}

void BM_KeyedShip_Ours(benchmark::State& state) {
    Ours& ours = TheOne<Ours>();
    for (auto _ : state) {
        ours.frame->BltFast(kShipX, kShipY, ours.ship, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

void BM_KeyedShip_Sdl(benchmark::State& state) {
    Sdl& sdl = TheOne<Sdl>();
    for (auto _ : state) {
        SDL_Rect at = {kShipX, kShipY, kShipWidth, kShipHeight};
        SDL_BlitSurface(sdl.ship, nullptr, sdl.frame, &at);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_OpaqueFrame_Ours)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_OpaqueFrame_Sdl)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KeyedShip_Ours)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_KeyedShip_Sdl)->Unit(benchmark::kNanosecond);

// Both sides must draw the same picture, or the comparison means nothing.
bool SameResults() {
    Ours& ours = TheOne<Ours>();
    Sdl& sdl = TheOne<Sdl>();
    ours.frame->BltFast(0, 0, ours.sea, nullptr, DDBLTFAST_WAIT);
    ours.frame->BltFast(kShipX, kShipY, ours.ship, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    SDL_Rect whole = {0, 0, 640, 480}, at = {kShipX, kShipY, kShipWidth, kShipHeight};
    SDL_BlitSurface(sdl.sea, nullptr, sdl.frame, &whole);
    SDL_BlitSurface(sdl.ship, nullptr, sdl.frame, &at);
    return ours.FramePixels() == sdl.FramePixels();
}

}  // namespace

int main(int argc, char** argv) {
    return RunRatioBenchmarks(argc, argv,
                              {{"opaque 640x480", "BM_OpaqueFrame_Ours", "BM_OpaqueFrame_Sdl"},
                               {"keyed 128x290", "BM_KeyedShip_Ours", "BM_KeyedShip_Sdl"}},
                              SameResults);
}
