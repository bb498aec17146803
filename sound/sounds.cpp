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

// A sound played once ends by itself, so the wait ends with it; meanwhile the platform gets the
// processor. A looping sound never ends: waiting for one returns at once.
void WaitForSound(uint8_t n) {
    if (!g_sounds || g_sounds->IsLooping(n) != 0) return;
    while (SoundBusy(n)) Sleep(1);
}

void StopAllSounds() {
    if (g_sounds) g_sounds->StopAll();
}
