// frames.cpp -- Flotsam's frames for the checks of other hosts and platforms, run in a folder of the
// game's files:
//
//   flotsam_frames title OUT.ppm   the title exactly as the test host presents it, each index
//                                  through the presented palette
//   flotsam_frames scene SHOT.ppm SCORE LIVES
//                                  holds a 640 by 480 screenshot of a round's first ten seconds
//                                  against the model: finds the drift of the sea and the clouds and
//                                  the boat's place that fit it best, and prints "boat X steps S
//                                  differences N": N pixels differ from the model's frame of that
//                                  round at level 1 without what falls
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "examples/flotsam/tests/flotsam_model.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/bmp.h"
#include "tests/support/title.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An 8-bit BMP of width by height: indexes top row first, and its colour table as 0xRRGGBB; false
// when it is not one.
bool ReadBmp(const char* name, int width, int height, std::vector<uint8_t>& pixels, uint32_t* palette) {
    Bmp8 picture;
    if (!ReadBmp8(name, &picture) || picture.width != width || picture.height != height) return false;
    pixels = std::move(picture.pixels);
    if (palette) std::copy(picture.palette, picture.palette + 256, palette);
    return true;
}

// A binary PPM of 640 by 480 as 0xRRGGBB.
bool ReadShot(const char* name, std::vector<uint32_t>& rgb) {
    Bytes b = ReadAll(name);
    int w = 0, h = 0, max = 0, used = 0;
    std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 64));
    if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || w != kModelWidth ||
        h != kModelHeight || max != 255)
        return false;
    size_t at = (size_t)used + 1;
    if (b.size() < at + (size_t)w * h * 3) return false;
    rgb.resize((size_t)w * h);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = (uint32_t)b[at + 3 * i] << 16 | b[at + 3 * i + 1] << 8 | b[at + 3 * i + 2];
    return true;
}

int Title(const char* out) {
    const TestFrame* title = PresentTitle();
    if (!title) {
        std::fprintf(stderr, "flotsam_frames: the game presented no frame\n");
        return 1;
    }
    FILE* f = std::fopen(out, "wb");
    if (!f) return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", title->width, title->height);
    for (uint8_t index : title->pixels) {
        const PALETTEENTRY& e = title->palette[index];
        const unsigned char rgb[3] = {e.peRed, e.peGreen, e.peBlue};
        std::fwrite(rgb, 1, 3, f);
    }
    return std::fclose(f) == 0 ? 0 : 1;
}

// The entry nearest a colour, the lowest on a tie, as the engine matches the words' colours.
uint8_t Nearest(const uint32_t* palette, int r, int g, int b) {
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; i++) {
        int dr = (int)(palette[i] >> 16) - r, dg = (int)(palette[i] >> 8 & 255) - g,
            db = (int)(palette[i] & 255) - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return (uint8_t)best;
}

// How many pixels of rows first to last of the model's frame differ from the screenshot.
size_t Differences(const ModelFrame& frame, const uint32_t* shown, const std::vector<uint32_t>& shot,
                   int first, int last) {
    size_t n = 0;
    for (size_t i = (size_t)first * kModelWidth; i < (size_t)(last + 1) * kModelWidth; i++)
        n += shown[frame[i]] != shot[i];
    return n;
}

// The same for the sky alone after steps, in the rows given, without drawing a frame.
size_t SkyDifferences(const ModelPictures& pictures, const uint32_t* shown, const std::vector<uint32_t>& shot,
                      uint32_t steps, int first, int last) {
    size_t n = 0;
    for (int y = first; y <= last; y++) {
        int shift = y < 360 ? (int)(steps / 4) : -(int)steps;
        for (int x = 0; x < kModelWidth; x++) {
            int from = ((x - shift) % kModelWidth + kModelWidth) % kModelWidth;
            n += shown[pictures.sky[(size_t)y * kModelWidth + from]] != shot[(size_t)y * kModelWidth + x];
        }
    }
    return n;
}

int Scene(const char* shotName, int score, int lives) {
    ModelPictures pictures;
    uint32_t palette[256], shown[256];
    std::vector<uint32_t> shot;
    if (!ReadBmp("sky.bmp", 640, 480, pictures.sky, palette) ||
        !ReadBmp("boat.bmp", kBoatWidth, kBoatHeight, pictures.boat, nullptr) ||
        !ReadBmp("items.bmp", kItemSize, 4 * kItemSize, pictures.items, nullptr) ||
        !ReadShot(shotName, shot)) {
        std::fprintf(stderr, "flotsam_frames: cannot read the game's pictures or %s\n", shotName);
        return 1;
    }
    // The display shows the first and last entries black and white.
    std::copy(palette, palette + 256, shown);
    shown[0] = 0;
    shown[255] = 0xFFFFFF;
    const ModelColours colours{Nearest(palette, 255, 228, 130), Nearest(palette, 252, 248, 232),
                               Nearest(palette, 20, 15, 10)};
    // The drift from the sea's rows below everything that falls and from a strip of the clouds'.
    Round round;
    StartRound(round, 1);
    size_t best = SIZE_MAX;
    for (uint32_t steps = 0; steps < 4 * kModelWidth && best > 0; steps++) {
        size_t d = SkyDifferences(pictures, shown, shot, steps, 410, 479) +
                   SkyDifferences(pictures, shown, shot, steps, 300, 315);
        if (d < best) best = d, round.steps = steps;
    }
    round.score = score;
    round.lives = lives;
    best = SIZE_MAX;
    int bestX = 0;
    for (int x = 0; x <= kFieldWidth - kBoatWidth; x++) {
        ModelFrame frame = ModelSky(pictures, round.steps);
        ModelPicture(frame, pictures.boat.data(), kBoatWidth, kBoatHeight, x, kBoatTop);
        size_t d = Differences(frame, shown, shot, kBoatTop, kBoatTop + kBoatHeight - 1);
        if (d < best) best = d, bestX = x;
    }
    round.boatX = bestX;
    std::printf("boat %d steps %u differences %zu\n", bestX, round.steps,
                Differences(ModelRound(pictures, colours, round), shown, shot, 0, kModelHeight - 1));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "title" && argc == 3) return Title(argv[2]);
    if (mode == "scene" && argc == 5) return Scene(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: flotsam_frames title OUT.ppm | scene SHOT.ppm SCORE LIVES\n");
    return 2;
}
