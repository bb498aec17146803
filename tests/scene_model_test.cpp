// scene_model_test.cpp -- the search that fits a screenshot to the running scene's model: it finds the
// offsets and the ship wherever the ship is, on, partly off or wholly off the screen, and counts the
// pixels that fit no frame of the scene.
#include <gtest/gtest.h>

#include "tests/support/scene_model.h"

namespace {

// Pictures with no repeats, so that every state draws a frame of its own.
uint8_t Hash(int x, int y) {
    uint32_t h = (uint32_t)x * 73856093u ^ (uint32_t)y * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return (uint8_t)(1 + (h >> 16) % 150);
}

ScenePictures Pictures() {
    ScenePictures p;
    p.sea.resize((size_t)kSceneWidth * kSceneHeight);
    for (int y = 0; y < kSceneHeight; y++)
        for (int x = 0; x < kSceneWidth; x++) p.sea[(size_t)y * kSceneWidth + x] = Hash(x, y);
    // A ship with transparent margins, as the real one has, and a narrow mast above its hull, so
    // that its top rows span far less than its whole width.
    p.ship.assign((size_t)kShipWidth * kShipHeight, 0);
    for (int y = 6; y < kShipHeight - 3; y++)
        for (int x = 20; x < kShipWidth - 20; x++)
            if (y >= 80 || (x >= 60 && x < 68))
                p.ship[(size_t)y * kShipWidth + x] = (uint8_t)(160 + (x + y) % 40);
    p.band = BandPicture(230);
    return p;
}

std::vector<uint32_t> Shown(const std::vector<uint8_t>& frame, const uint32_t* palette) {
    std::vector<uint32_t> screen;
    for (uint8_t index : frame) screen.push_back(palette[index]);
    return screen;
}

}  // namespace

TEST(SceneModel, FindsTheStateOfAnyFrame) {
    ScenePictures pictures = Pictures();
    uint32_t palette[256];
    for (int i = 0; i < 256; i++) palette[i] = (uint32_t)i * 0x010203u;
    struct Case {
        const char* name;
        SceneState state;
        bool shipSeen;
    } cases[] = {
        {"at the start", {0, 0, 10, 10}, true},
        {"under the band", {17, 600, 300, -200}, true},
        {"partly off the left", {100, 5, -70, 100}, true},
        {"partly off the bottom right", {479, 320, 560, 400}, true},
        {"cut by the bottom edge, its mast alone on the screen", {30, 100, 10, 414}, true},
        {"cut by the bottom edge near the right, its mast alone on the screen", {200, 50, 470, 420}, true},
        {"cut by the left edge, the top of its hull and its mast on the screen", {60, 70, -50, 200}, true},
        {"wholly off the right", {250, 639, 700, 10}, false},
    };
    for (const Case& c : cases) {
        SceneMatch match =
            FindSceneState(pictures, palette, Shown(ExpectedRunningFrame(pictures, c.state), palette));
        EXPECT_EQ(match.differences, 0u) << c.name;
        EXPECT_EQ(match.shipSeen, c.shipSeen) << c.name;
        EXPECT_EQ(match.state.seaOffset, c.state.seaOffset) << c.name;
        EXPECT_EQ(match.state.bandOffset, c.state.bandOffset) << c.name;
        if (c.shipSeen) {
            EXPECT_EQ(match.state.shipX, c.state.shipX) << c.name;
            EXPECT_EQ(match.state.shipY, c.state.shipY) << c.name;
        }
    }
}

TEST(SceneModel, CountsThePixelsThatFitNoFrame) {
    ScenePictures pictures = Pictures();
    uint32_t palette[256];
    for (int i = 0; i < 256; i++) palette[i] = (uint32_t)i * 0x010203u;
    SceneState state{40, 200, 250, 150};
    std::vector<uint32_t> screen = Shown(ExpectedRunningFrame(pictures, state), palette);
    // A few wrong pixels in the sea, the ship and the band.
    for (size_t at :
         {(size_t)400 * kSceneWidth + 20, (size_t)200 * kSceneWidth + 300, (size_t)5 * kSceneWidth + 9})
        screen[at] ^= 0x000100;
    SceneMatch match = FindSceneState(pictures, palette, screen);
    EXPECT_EQ(match.differences, 3u);
    EXPECT_EQ(match.state.shipX, 250);
    EXPECT_EQ(match.state.shipY, 150);
    // A model palette that differs in one colour the frame uses: every pixel of that colour.
    screen = Shown(ExpectedRunningFrame(pictures, state), palette);
    palette[pictures.sea[0]] ^= 1;
    EXPECT_GT(FindSceneState(pictures, palette, screen).differences, 0u);
}
