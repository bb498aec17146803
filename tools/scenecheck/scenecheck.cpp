// scenecheck.cpp -- holds a screenshot of the running scene, taken on another host or platform,
// against the model of sea, ship and band that the whole-program tests use, drawn from the assets in
// the working directory and shown through the palette that the test host presents for them. Prints
// the state that fits, and exits 0 only when the screenshot is exactly one frame of the scene.
//
//   scenecheck running.ppm   (a binary PPM of 640 by 480)
//   -> sea 117 band 523 ship 42 10 differ 0
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/scene_model.h"
#include "tests/support/title.h"

namespace {

std::vector<uint8_t> ReadAll(const char* name) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(name, "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// The indexes of an uncompressed 8-bit BMP of the given size, rows from the top; empty otherwise.
std::vector<uint8_t> ReadBmpIndexes(const char* name, int width, int height) {
    std::vector<uint8_t> file = ReadAll(name), pixels;
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return pixels;
    int32_t fileWidth = (int32_t)Get32(file, 18), fileHeight = (int32_t)Get32(file, 22);
    uint16_t bits = file[28] | file[29] << 8;
    if (bits != 8 || Get32(file, 30) != 0 || fileWidth != width ||
        (fileHeight != height && fileHeight != -height))
        return pixels;
    size_t offset = Get32(file, 10), stride = ((size_t)width + 3) & ~(size_t)3;
    if (offset + stride * height > file.size()) return pixels;
    pixels.resize((size_t)width * height);
    for (int y = 0; y < height; y++) {
        int row = fileHeight > 0 ? height - 1 - y : y;
        std::memcpy(&pixels[(size_t)y * width], &file[offset + stride * row], width);
    }
    return pixels;
}

// A binary PPM of the scene's size as 0xRRGGBB; empty otherwise.
std::vector<uint32_t> ReadPpm(const char* name) {
    std::vector<uint8_t> file = ReadAll(name);
    std::vector<uint32_t> screen;
    int width = 0, height = 0, maximum = 0, used = 0;
    file.push_back(0);
    if (std::sscanf((const char*)file.data(), "P6 %d %d %d%n", &width, &height, &maximum, &used) != 3)
        return screen;
    size_t at = (size_t)used + 1, count = (size_t)kSceneWidth * kSceneHeight;
    if (width != kSceneWidth || height != kSceneHeight || maximum != 255 || at + 3 * count > file.size() - 1)
        return screen;
    for (size_t i = 0; i < count; i++, at += 3)
        screen.push_back((uint32_t)file[at] << 16 | file[at + 1] << 8 | file[at + 2]);
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scenecheck RUNNING.ppm (run in a folder of the demo's assets)\n");
        return 2;
    }
    std::vector<uint32_t> screen = ReadPpm(argv[1]);
    if (screen.empty()) {
        std::fprintf(stderr, "scenecheck: %s is no binary PPM of %d by %d\n", argv[1], kSceneWidth,
                     kSceneHeight);
        return 2;
    }
    ScenePictures pictures;
    pictures.sea = ReadBmpIndexes("sea.bmp", kSceneWidth, kSceneHeight);
    pictures.ship = ReadBmpIndexes("ship.bmp", kShipWidth, kShipHeight);
    if (pictures.sea.empty() || pictures.ship.empty()) {
        std::fprintf(stderr, "scenecheck: no 8-bit sea.bmp of 640 by 480 and ship.bmp of 128 by 290 here\n");
        return 2;
    }

    // The palette and the text's colour, as the test host presents the title: the title is the text
    // on colour 0.
    const TestFrame* shown = PresentTitle();
    if (!shown) {
        std::fprintf(stderr, "scenecheck: the test host presented no title\n");
        return 2;
    }
    const TestFrame& title = *shown;
    uint32_t palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] =
            (uint32_t)title.palette[i].peRed << 16 | title.palette[i].peGreen << 8 | title.palette[i].peBlue;
    uint8_t text = 0;
    for (uint8_t index : title.pixels) text = text ? text : index;
    pictures.band = BandPicture(text);

    SceneMatch match = FindSceneState(pictures, palette, screen);
    std::printf("sea %d band %d ship %d %d %s differ %zu\n", match.state.seaOffset, match.state.bandOffset,
                match.state.shipX, match.state.shipY, match.shipSeen ? "seen" : "unseen", match.differences);
    return match.differences == 0 ? 0 : 1;
}
