// keys.cpp -- the key table, written by the window procedure and read once per idle pass.
#include "app/keys.h"

#include <cstring>

KeyTable g_keyTable = {};

void ClearKeys() {
    std::memset(g_keyTable, 0, sizeof g_keyTable);
}

void PressKey(uint16_t key) {
    if (key <= 255) g_keyTable[key] = 1;
}

void ReleaseKey(uint16_t key) {
    if (key <= 255) g_keyTable[key] = 0;
}

uint16_t IsKeyDown(uint16_t key) {
    return key <= 255 ? g_keyTable[key] : 0;
}
