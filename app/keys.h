// keys.h -- the key table: 1 while a key is down, by virtual-key code.
#pragma once

#include <cstdint>

using KeyTable = uint16_t[256];
extern KeyTable g_keyTable;

// Marks every key up.
void ClearKeys();
// Marks the key down or up; codes above 255 are ignored.
void PressKey(uint16_t key);
void ReleaseKey(uint16_t key);
// 1 while the key is down, else 0 (also for codes above 255).
uint16_t IsKeyDown(uint16_t key);
