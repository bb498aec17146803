// scene.cpp -- scenecheck's check of the running scene: a screenshot taken on another host or
// platform against the model of sea, ship and band that the whole-program tests use, drawn from the
// assets in the working directory and shown through the palette that the test host presents for
// them. Its line is the state that fits: "sea 117 band 523 ship 42 10 seen differ 0".
#include <cstdio>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/bmp.h"
#include "tests/support/scene_model.h"
#include "tests/support/title.h"
#include "tools/scenecheck/scene.h"

namespace {

// The indexes of an uncompressed 8-bit BMP of the given size, rows from the top; empty otherwise.
std::vector<uint8_t> ReadBmpIndexes(const char* name, int width, int height) {
    Bmp8 picture;
    if (!ReadBmp8(name, &picture) || picture.width != width || picture.height != height) return {};
    return picture.pixels;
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
