// game.h -- the game states and the demo scene.
#pragma once

#include <cstdint>

#include "draw/sprite.h"
#include "draw/text.h"

enum GameState : uint8_t {
    kLoading = 0,
    kTitle = 1,
    kRunning = 2,
    kClosing = 3,
    kFailed = 4,
    kPaused = 5,
};

extern uint8_t g_gameState;

extern Image* g_shipImage;
extern Image* g_seaImage;
extern Image* g_bandImage;
extern SpriteSheet* g_fontSheet;
extern int32_t g_shipX;
extern int32_t g_shipY;
extern int32_t g_seaOffset;
extern int32_t g_bandOffset;
extern TextItem g_textItems[2];
extern const ClipRect g_screenClip;

void GameTick();
void StartGame();
void TitleTick();
void PausedTick();
void RunningTick();
void ReleaseGame();
