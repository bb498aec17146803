// game.cpp -- the game states and the demo scene (for now: the state global and an idle pass
// that does nothing, until the scene's drawing and sound are in place).
#include "app/game.h"

uint8_t g_gameState = kLoading;

void GameTick() {}
