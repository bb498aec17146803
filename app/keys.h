// keys.h -- the key table: 1 while a key is down, by virtual-key code.
#pragma once

#include <cstdint>

using KeyTable = uint16_t[256];
extern KeyTable g_keyTable;

void ClearKeys();
void PressKey(uint16_t key);
void ReleaseKey(uint16_t key);
uint16_t IsKeyDown(uint16_t key);
