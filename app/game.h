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
// The clip of every draw of the scene. Its bounds are inclusive, so 640 and 480 lie one column and
// one row past the screen: only the frame image's own edges clip, as if there were no clip at all.
extern const ClipRect g_screenClip;

// One idle pass: the step of the current state (loading moves on to the title at once).
void GameTick();
// Loads the sounds, the ship, its palette, the sea and the font, and shows the title text; with no
// sound bank the game fails and closes the window.
void StartGame();
// F1 starts the scene with its scrolling text.
void TitleTick();
// F4 goes back to the scene.
void PausedTick();
// Draws one frame of the scene (sea, ship under the arrow keys, text band), moves the sea and the
// band on, now and then starts a random sound, and presents.
void RunningTick();
// Destroys the scene's images and font sheet.
void ReleaseGame();
