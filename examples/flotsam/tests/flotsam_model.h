// flotsam_model.h -- what Flotsam's frames must show, worked out from its pictures pixel by pixel
// rather than drawn by the engine: the sky and sea drifting in their bands, what falls and the boat
// with colour 0 transparent, and the words in the built-in font with their shadows. The tests hold
// the test host's frames against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "examples/flotsam/round.h"

constexpr int kModelWidth = 640;
constexpr int kModelHeight = 480;

// Indexes row after row from the top: the sky 640 by 480, the boat kBoatWidth by kBoatHeight and
// the four things kItemSize by 4 * kItemSize, both with 0 transparent.
struct ModelPictures {
    std::vector<uint8_t> sky, boat, items;
};

// The palette indexes the words are drawn in: the headings', the other words', their shadows'.
struct ModelColours {
    uint8_t gold, white, dark;
};

using ModelFrame = std::vector<uint8_t>;  // kModelWidth by kModelHeight indexes

// The sky after steps: the three upper bands shifted right by steps / 4, the sea left by steps.
ModelFrame ModelSky(const ModelPictures& pictures, uint32_t steps);
// A picture of width by height over the frame at (x, y), 0 transparent, clipped to the frame.
void ModelPicture(ModelFrame& frame, const uint8_t* pixels, int width, int height, int x, int y);
// Text in the font scaled by xScale and yScale in colour, its shadow 2 pixels down and right; x
// below 0 centres it across the frame.
void ModelText(ModelFrame& frame, const std::string& text, int x, int y, int xScale, int yScale,
               uint8_t colour, uint8_t shadow);
// A frame of a round: the sky, what falls, the boat and the score line.
ModelFrame ModelRound(const ModelPictures& pictures, const ModelColours& colours, const Round& round);
// The title over the still sky, and the end drawn over a round's last frame.
ModelFrame ModelTitle(const ModelPictures& pictures, const ModelColours& colours, int best);
void ModelGameOver(ModelFrame& frame, const ModelColours& colours, int score, int best);
void ModelPaused(ModelFrame& frame, const ModelColours& colours, bool lostFocus = false);
// Where two frames first differ, as "(x, y) is A, expected B"; empty when they are the same.
std::string FirstDifference(const ModelFrame& actual, const ModelFrame& expected);
