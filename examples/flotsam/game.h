// game.h -- Flotsam's states: loading, the title, a round being played, paused, the end of a
// round, and closing; one step of the current state for each idle pass.
#pragma once

#include <cstdint>

#include "round.h"

enum FlotsamState : uint8_t {
    kFlotsamLoading = 0,
    kFlotsamTitle = 1,
    kFlotsamPlaying = 2,
    kFlotsamPaused = 3,
    kFlotsamOver = 4,
    kFlotsamClosing = 5,
    kFlotsamFailed = 6,
};

// The sound numbers of sounds.txt's lines.
enum FlotsamSound : uint8_t {
    kSoundCatch = 1,
    kSoundTreasure = 2,
    kSoundBoom = 3,
    kSoundSplash = 4,
    kSoundStart = 5,
    kSoundOver = 6,
};

// How long the end stays before F1 starts again, so that keys still held from play do not skip it.
constexpr uint32_t kOverHoldMs = 1000;
// At most this many steps a second, whatever rate the idle passes come at.
constexpr uint32_t kStepsPerSecond = 60;

// The current state, the round being played (or the last one) and the best score, the one saved
// by the runs before this one (best.txt in the save folder) until this one beats it.
FlotsamState CurrentState();
const Round& CurrentRound();
int BestScore();

// One idle pass of the current state. Loading moves on to the title at once; the title waits for
// F1; playing makes at most one step of the round a pass and no more than kStepsPerSecond a second,
// draws and presents it; the end waits for F1 after kOverHoldMs; closing frees the game once.
void FlotsamTick();
// F5 while playing, or the window losing the focus (lostFocus: said on screen): the round stands
// still under "PAUSED" until F4.
void PauseRound(bool lostFocus = false);
// Leaving in the middle of a round (or its pause): its score counts towards the best, which is
// saved when it is beaten.
void CountRoundInBest();
// Escape: the state becomes closing; the next pass frees the game and closes the window.
void CloseGame();
