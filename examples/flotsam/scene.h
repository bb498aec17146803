// scene.h -- how Flotsam looks: its pictures and fonts, the sky and sea drifting in two bands, what
// falls, the boat, the score line, and the title, pause and end screens drawn over them.
#pragma once

#include <cstdint>

#include <sea-scroll/display/image.h>
#include <sea-scroll/draw/sprite.h>
#include "round.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kSkyBandHeight = 120;  // the sky is three bands of this height, the sea the fourth

struct ScenePictures {
    Image* sky = nullptr;           // 640 by 480: sky above the horizon, sea below
    Image* boat = nullptr;          // kBoatWidth by kBoatHeight, 0 transparent
    SpriteSheet* items = nullptr;   // kItemSize square frames in ItemKind order, 0 transparent
    SpriteSheet* big = nullptr;     // the font at 4 by 4, for headings
    SpriteSheet* medium = nullptr;  // at 2 by 2, for the score line and the prompts
    SpriteSheet* small = nullptr;   // at 1 by 2, for the lines of help
    SpriteSheet* shadow = nullptr;  // each size's shadow is drawn with this colour's sheets
    SpriteSheet* shadowBig = nullptr;
    SpriteSheet* shadowMedium = nullptr;
};

// The pictures are loaded and the fonts built on the palette of sky.bmp. False, with every picture
// that could be had kept, when one could not; the game goes on without it.
bool LoadScenePictures(ScenePictures& pictures);
void ReleaseScenePictures(ScenePictures& pictures);

// The sky's drift after steps: the clouds move right one pixel every fourth step, the sea left one a step.
int CloudOffset(uint32_t steps);
int SeaOffset(uint32_t steps);

// The playing field of a round into target: sky and sea, what falls, the boat, the score line.
void DrawRound(Image* target, const ScenePictures& pictures, const Round& round);
// The title over the still sky: the name, what each thing is worth, the keys and the prompt; the
// best score when there is one.
void DrawTitle(Image* target, const ScenePictures& pictures, int best);
// Over a drawn round: "PAUSED" (saying why when the window lost the focus), or the end with the
// round's score and the best.
void DrawPaused(Image* target, const ScenePictures& pictures, bool lostFocus = false);
void DrawGameOver(Image* target, const ScenePictures& pictures, int score, int best);
