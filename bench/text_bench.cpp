// text_bench.cpp -- the scene's text work on the test host: building the 8 by 16 font sheet, and
// drawing the scrolling line into the cleared 640 by 24 band, beside the same line drawn with SDL2's
// software surfaces (an INDEX8 font surface with a colour key, one SDL_BlitSurface per character).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/ratio.h"
#include "bench/support/surfaces.h"
#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "draw/font.h"
#include "draw/text.h"
#include "tests/support/display_setup.h"

namespace {

const char kLine[] = "How about some scrolling text along the top of the screen matey.";
constexpr int kBandWidth = 640, kBandHeight = 24;
constexpr int kLineX = 0, kLineY = 1;
constexpr uint8_t kRed = 7;

// Our side: the display on the test host, the scene's red font sheet and the text band.
struct Ours {
    SpriteSheet* font = nullptr;
    Image* band = nullptr;

    Ours() {
        OpenTestDisplay();
        g_paletteTable[kRed] = {200, 0, 0, 0};
        font = BuildFontSheet(1, 2, {200, 0, 0}, {0, 0, 0});
        band = CreateImage(kBandWidth, kBandHeight);
    }
    void Draw() {
        const TextItem items[] = {{kLine, kLineX, kLineY}, {nullptr, 0, 0}};
        DrawTextItems(band, font, items, 1);
    }
};

// SDL's side: the same font pixels in an INDEX8 surface keyed on 0, and an INDEX8 band.
struct Sdl {
    SDL_Palette* palette = SDL_AllocPalette(256);
    SDL_Surface* font = nullptr;
    SDL_Surface* band = nullptr;

    explicit Sdl(Ours& ours) {
        Image* image = ours.font->image;
        font = MakeIndex8Surface(palette, image->width, image->height, ReadSurface(image));
        band = SDL_CreateRGBSurfaceWithFormat(0, kBandWidth, kBandHeight, 8, SDL_PIXELFORMAT_INDEX8);
        SDL_SetSurfacePalette(band, palette);
        SDL_SetColorKey(font, SDL_TRUE, 0);
    }
    // The line fits the band, so the layout is one frame width per byte with spaces skipped.
    void Draw() {
        SDL_FillRect(band, nullptr, 0);
        for (int i = 0; kLine[i] != 0; i++) {
            if (kLine[i] == ' ') continue;
            SDL_Rect source = {0, (uint8_t)kLine[i] * 16, 8, 16};
            SDL_Rect at = {kLineX + 8 * i, kLineY, 8, 16};
            SDL_BlitSurface(font, &source, band, &at);
        }
    }
    std::vector<uint8_t> BandPixels() { return SdlSurfacePixels(band); }
};

Ours& OurSide() {
    static Ours ours;
    return ours;
}

Sdl& SdlSide() {
    static Sdl sdl(OurSide());
    return sdl;
}

void BM_BuildFontSheet(benchmark::State& state) {
    OurSide();
    for (auto _ : state) {
        SpriteSheet* sheet = BuildFontSheet(1, 2, {200, 0, 0}, {0, 0, 0});
        benchmark::DoNotOptimize(sheet);
        FreeSpriteSheet(sheet);
    }
}

void BM_ScrollingLine_Ours(benchmark::State& state) {
    Ours& ours = OurSide();
    for (auto _ : state) {
        ours.Draw();
        benchmark::ClobberMemory();
    }
}

void BM_ScrollingLine_Sdl(benchmark::State& state) {
    Sdl& sdl = SdlSide();
    for (auto _ : state) {
        sdl.Draw();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BuildFontSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollingLine_Ours)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ScrollingLine_Sdl)->Unit(benchmark::kNanosecond);

// Both sides must draw the same band, or the comparison means nothing.
bool SameResults() {
    Ours& ours = OurSide();
    Sdl& sdl = SdlSide();
    if (ours.font == nullptr || ours.band == nullptr) return false;
    ours.Draw();
    sdl.Draw();
    return ReadSurface(ours.band) == sdl.BandPixels();
}

}  // namespace

int main(int argc, char** argv) {
    return RunRatioBenchmarks(
        argc, argv, {{"scrolling line into the band", "BM_ScrollingLine_Ours", "BM_ScrollingLine_Sdl"}},
        SameResults);
}
