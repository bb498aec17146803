// scene.cpp -- scenecheck's check of the running scene: a screenshot taken on another host or
// platform against the model of sea, ship and band that the whole-program tests use, drawn from the
// assets in the working directory and shown through the palette that the test host presents for
// them. Its line is the state that fits: "sea 117 band 523 ship 42 10 seen differ 0".
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/scene_model.h"
#include "tests/support/title.h"
#include "tools/scenecheck/scene.h"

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

}  // namespace

// The running scene in the screenshot, against the model drawn from the assets in the working
// directory: the state that fits it best, and whether it is exactly a frame of that state.
Verdict JudgeScene(const Screenshot& shot) {
    if (shot.width != kSceneWidth || shot.height != kSceneHeight)
        return {false, "scene: the screenshot is " + std::to_string(shot.width) + " by " +
                           std::to_string(shot.height) + ", not " + std::to_string(kSceneWidth) + " by " +
                           std::to_string(kSceneHeight)};
    ScenePictures pictures;
    pictures.sea = ReadBmpIndexes("sea.bmp", kSceneWidth, kSceneHeight);
    pictures.ship = ReadBmpIndexes("ship.bmp", kShipWidth, kShipHeight);
    if (pictures.sea.empty() || pictures.ship.empty())
        return {false, "scene: no 8-bit sea.bmp of 640 by 480 and ship.bmp of 128 by 290 here"};

    // The palette and the text's colour, as the test host presents the title: the title is the text
    // on colour 0.
    const TestFrame* shown = PresentTitle();
    if (!shown) return {false, "scene: the test host presented no title"};
    const TestFrame& title = *shown;
    uint32_t palette[256];
    for (int i = 0; i < 256; i++)
        palette[i] =
            (uint32_t)title.palette[i].peRed << 16 | title.palette[i].peGreen << 8 | title.palette[i].peBlue;
    uint8_t text = 0;
    for (uint8_t index : title.pixels) text = text ? text : index;
    pictures.band = BandPicture(text);

    SceneMatch match = FindSceneState(pictures, palette, shot.pixels);
    char line[128];
    std::snprintf(line, sizeof line, "sea %d band %d ship %d %d %s differ %zu", match.state.seaOffset,
                  match.state.bandOffset, match.state.shipX, match.state.shipY,
                  match.shipSeen ? "seen" : "unseen", match.differences);
    return {match.differences == 0, line};
}
