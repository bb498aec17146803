// frame_bench.cpp -- one whole running frame of the demo (sea, ship, text band and the present with
// its palette expansion) through the platform layer on the test host, beside the same frame drawn
// with SDL2's own software surfaces.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/ratio.h"
#include "bench/support/surfaces.h"
#include "bench/support/demo.h"
#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"

namespace fs = std::filesystem;

namespace {

fs::path s_workDir;

// The demo loaded from the default assets, in the Running state, presenting without capture.
bool StartDemo() {
    return StartBenchDemo("seagame-bench", 0, &s_workDir);
}

void OursRunningFrame(benchmark::State& state) {
    if (!StartDemo()) {
        state.SkipWithError("the demo did not load its default assets");
        return;
    }
    for (auto _ : state) RunningTick();
}

struct SdlScene {
    SDL_Surface* sea = nullptr;
    SDL_Surface* ship = nullptr;
    SDL_Surface* band = nullptr;
    SDL_Surface* back = nullptr;
    SDL_Surface* screen = nullptr;  // the 32-bit picture a present makes
};

// The same pictures as SDL surfaces: the sea and ship from the files, the band copied from the
// demo's own band surface so that it holds the same text.
bool MakeSdlScene(SdlScene& s) {
    if (!StartDemo()) return false;
    s.sea = SDL_LoadBMP("sea.bmp");
    s.ship = SDL_LoadBMP("ship.bmp");
    if (!s.sea || !s.ship) return false;
    s.back = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    s.screen = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfacePalette(s.back, s.ship->format->palette);
    SDL_SetSurfacePalette(s.sea, s.ship->format->palette);
    std::vector<uint8_t> band = ReadSurfacePixels(g_bandImage->surface);
    if (band.size() != 640u * 24u) return false;
    s.band = MakeIndex8Surface(s.ship->format->palette, 640, 24, band);
    SDL_SetColorKey(s.ship, SDL_TRUE, 0);
    SDL_SetColorKey(s.band, SDL_TRUE, 0);
    return true;
}

void SdlRunningFrame(benchmark::State& state) {
    static SdlScene s;
    static bool made = MakeSdlScene(s);
    if (!made) {
        state.SkipWithError("could not build the SDL scene");
        return;
    }
    int seaOffset = 0, bandOffset = 0;
    for (auto _ : state) {
        SDL_Rect at = {0, seaOffset % 480, 640, 480};
        SDL_BlitSurface(s.sea, nullptr, s.back, &at);
        at = {0, seaOffset % 480 - 480, 640, 480};
        SDL_BlitSurface(s.sea, nullptr, s.back, &at);
        at = {200, 150, 128, 290};
        SDL_BlitSurface(s.ship, nullptr, s.back, &at);
        int ox = bandOffset >= 0 ? bandOffset % 640 : 640 - (-bandOffset) % 640;
        at = {ox, 0, 640, 24};
        SDL_BlitSurface(s.band, nullptr, s.back, &at);
        at = {ox - 640, 0, 640, 24};
        SDL_BlitSurface(s.band, nullptr, s.back, &at);
        SDL_BlitSurface(s.back, nullptr, s.screen, nullptr);
        seaOffset = seaOffset > 479 ? 0 : seaOffset + 1;
        bandOffset = bandOffset < 0 ? 639 : bandOffset - 1;
        benchmark::DoNotOptimize(s.screen->pixels);
    }
}

BENCHMARK(OursRunningFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlRunningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    int result = RunRatioBenchmarks(argc, argv, {{"running frame", "OursRunningFrame", "SdlRunningFrame"}},
                                    nullptr, "us");
    std::error_code ignored;
    if (!s_workDir.empty()) fs::remove_all(s_workDir, ignored);
    return result;
}
