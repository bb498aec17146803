// scene_model.h -- what the demo's running scene must show, worked out from its pictures rather than
// drawn by the engine: the sea scrolled down with wrap-around, the ship over it with colour 0
// transparent, and the text band scrolled left across the top. The whole-program tests hold the
// test host's frames against it; tools/scenecheck holds screenshots of the real platform against it.
// Needs no test framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;
constexpr int kShipWidth = 128;
constexpr int kShipHeight = 290;
constexpr int kBandHeight = 24;
extern const char* const kScrollText;

// Indexes row after row from the top: the sea kSceneWidth by kSceneHeight, the ship kShipWidth by
// kShipHeight and the band kSceneWidth by kBandHeight, both with 0 transparent.
struct ScenePictures {
    std::vector<uint8_t> sea, ship, band;
};

// The scene's offsets and the ship's top-left corner, as the running scene starts.
struct SceneState {
    int seaOffset = 0, bandOffset = 0, shipX = 10, shipY = 10;
};

// Text as the font draws it at scale 1 by 2: glyph rows doubled, background left alone.
void DrawExpectedText(std::vector<uint8_t>& pixels, int width, int height, const char* text, int x, int y,
                      uint8_t colour);
// The band: the scrolling text in textColour on colour 0.
std::vector<uint8_t> BandPicture(uint8_t textColour);

std::vector<uint8_t> ExpectedRunningFrame(const ScenePictures& pictures, const SceneState& s);
// After a running pass has drawn: the offsets move on.
void AdvanceScene(SceneState& s);
void MoveShip(SceneState& s, bool left, bool right, bool up, bool down);
size_t CountDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// A screenshot of a running frame, kSceneWidth by kSceneHeight colours as 0xRRGGBB, held against the
// model shown through palette (256 colours as 0xRRGGBB): finds the offsets and the ship's place that
// fit it best, without assuming how many frames were drawn. Returns how many pixels differ from the
// frame of that state (0: the screenshot is exactly a frame of the scene). shipSeen tells whether
// any of the ship was on the screen (when not, the ship's place is only somewhere off it).
struct SceneMatch {
    SceneState state;
    size_t differences = 0;
    bool shipSeen = false;
};
SceneMatch FindSceneState(const ScenePictures& pictures, const uint32_t palette[256],
                          const std::vector<uint32_t>& screen);
