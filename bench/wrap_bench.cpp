// wrap_bench.cpp -- the scene's two DrawWrapped calls on the test host (the sea, 640x480 opaque
// with a vertical offset; the text band, 640x24 keyed in one row band) beside the same clipped
// pieces blitted with SDL2's software surfaces, reported as ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "bench/support/surfaces.h"
#include "app/winmain.h"
#include "display/device.h"
#include "display/image.h"
#include "draw/sprite.h"
#include "draw/wrap.h"
#include "tests/support/display_setup.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kBandHeight = 24;
const ClipRect kScreen = {0, 640, 0, 480};

std::vector<uint8_t> SeaPixels() {
    std::vector<uint8_t> pixels((size_t)kWidth * kHeight);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++)
            pixels[(size_t)y * kWidth + x] = (uint8_t)(201 + (x / 5 + y / 3) % 50);
    return pixels;
}

// Red strokes on colour 0, about as sparse as a line of 8x8 text scaled up.
std::vector<uint8_t> BandPixels() {
    std::vector<uint8_t> pixels((size_t)kWidth * kBandHeight, 0);
    for (int y = 2; y < 22; y++)
        for (int x = 0; x < kWidth; x++)
            if ((x / 3 + y / 4) % 5 == 0 || (x % 16 < 2)) pixels[(size_t)y * kWidth + x] = 224;
    return pixels;
}

// The engine's side: the display on the test host, the frame image and the two pictures.
struct Ours {
    Image *frame = nullptr, *sea = nullptr, *band = nullptr;

    static Image* Make(int width, int height, const std::vector<uint8_t>& pixels) {
        Image* image = CreateImage(width, height);
        WriteSurfacePixels(image->surface, pixels);
        return image;
    }
    Ours() {
        if (!OpenTestDisplay()) std::abort();
        frame = CreateImage(kWidth, kHeight);
        sea = Make(kWidth, kHeight, SeaPixels());
        band = Make(kWidth, kBandHeight, BandPixels());
    }
    void Sea(int offset) { DrawWrapped(frame, sea, 0, nullptr, 1, &offset, &kScreen, kDrawOpaque, 0); }
    void Band(int offset) { DrawWrapped(frame, band, 1, &offset, 0, nullptr, &kScreen, kDrawTransparent, 0); }
    std::vector<uint8_t> FramePixels() { return ReadSurfacePixels(frame->surface); }
};

// SDL's side: INDEX8 surfaces sharing one palette, the band keyed on 0, and the same two clipped
// pieces per picture that the wrap rule gives.
struct Sdl {
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Surface *frame = nullptr, *sea = nullptr, *band = nullptr;

    SDL_Surface* Make(int width, int height, const std::vector<uint8_t>& pixels) {
        return MakeIndex8Surface(palette, width, height, pixels);
    }
    Sdl() {
        frame = Make(kWidth, kHeight, std::vector<uint8_t>((size_t)kWidth * kHeight, 0));
        sea = Make(kWidth, kHeight, SeaPixels());
        band = Make(kWidth, kBandHeight, BandPixels());
        SDL_SetColorKey(band, SDL_TRUE, 0);
    }
    static int Wrap(int offset, int period) {
        int m = offset % period;
        return m < 0 ? m + period : m;
    }
    void Blit(SDL_Surface* from, SDL_Rect source, int x, int y) {
        if (source.w <= 0 || source.h <= 0) return;
        SDL_Rect at = {x, y, source.w, source.h};
        SDL_BlitSurface(from, &source, frame, &at);
    }
    void Sea(int offset) {
        int oy = Wrap(offset, kHeight);
        Blit(sea, SDL_Rect{0, 0, kWidth, kHeight - oy}, 0, oy);
        Blit(sea, SDL_Rect{0, kHeight - oy, kWidth, oy}, 0, 0);
    }
    void Band(int offset) {
        int ox = Wrap(offset, kWidth);
        Blit(band, SDL_Rect{0, 0, kWidth - ox, kBandHeight}, ox, 0);
        Blit(band, SDL_Rect{kWidth - ox, 0, ox, kBandHeight}, 0, 0);
    }
    std::vector<uint8_t> FramePixels() { return SdlSurfacePixels(frame); }
};

// The offsets move as the scene moves them: the sea down by a row, the band left by a column.
template <typename Side>
void SeaFrames(benchmark::State& state, Side& side) {
    int offset = 0;
    for (auto _ : state) {
        side.Sea(offset++);
        benchmark::ClobberMemory();
    }
}

template <typename Side>
void BandFrames(benchmark::State& state, Side& side) {
    int offset = 0;
    for (auto _ : state) {
        side.Band(offset--);
        benchmark::ClobberMemory();
    }
}

void BM_Sea_Ours(benchmark::State& state) {
    SeaFrames(state, TheOne<Ours>());
}
void BM_Sea_Sdl(benchmark::State& state) {
    SeaFrames(state, TheOne<Sdl>());
}
void BM_TextBand_Ours(benchmark::State& state) {
    BandFrames(state, TheOne<Ours>());
}
void BM_TextBand_Sdl(benchmark::State& state) {
    BandFrames(state, TheOne<Sdl>());
}

BENCHMARK(BM_Sea_Ours)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Sea_Sdl)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TextBand_Ours)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TextBand_Sdl)->Unit(benchmark::kNanosecond);

// Both sides must compose the same frames, or the comparison means nothing.
bool SameResults() {
    Ours& ours = TheOne<Ours>();
    Sdl& sdl = TheOne<Sdl>();
    for (int sea : {0, 100, -1, 479, 1000})
        for (int band : {0, -1, -37, -640, -1001}) {
            ours.Sea(sea);
            ours.Band(band);
            sdl.Sea(sea);
            sdl.Band(band);
            if (ours.FramePixels() != sdl.FramePixels()) return false;
        }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    return RunRatioBenchmarks(argc, argv,
                              {{"sea 640x480 opaque", "BM_Sea_Ours", "BM_Sea_Sdl"},
                               {"text band 640x24 keyed", "BM_TextBand_Ours", "BM_TextBand_Sdl"}},
                              SameResults);
}
