// sounds.cpp -- the game's one sound bank, g_sounds, behind plain functions taking 8-bit numbers.
#include "sound/sounds.h"

#include <new>

SoundBank* g_sounds = nullptr;

bool OpenSounds(const char* listFileName) {
    g_sounds = nullptr;
    // Construction shows its own failures and always completes; only the allocation can fail.
    g_sounds = new (std::nothrow) SoundBank(listFileName);
    return g_sounds != nullptr;
}

void PlaySoundEffect(uint8_t n) {
    if (g_sounds) g_sounds->Play(n);
}

void LoopSoundEffect(uint8_t n) {
    if (g_sounds) g_sounds->PlayLooped(n);
}

bool SoundBusy(uint8_t n) {
    if (!g_sounds) return false;
    if (g_sounds->IsLooping(n) != 0) return true;
    return g_sounds->IsPlaying(n) != 0;
}

// Spins without sleeping: a sound played once ends by itself, so the loop ends with it. A looping
// sound never ends, and waiting for one never returns.
void WaitForSound(uint8_t n) {
    while (SoundBusy(n)) {
    }
}

void StopAllSounds() {
    if (g_sounds) g_sounds->StopAll();
}
