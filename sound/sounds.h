// sounds.h -- the game's one sound bank behind plain functions, sounds numbered from 1.
#pragma once

#include <cstdint>

#include "sound/soundbank.h"

extern SoundBank* g_sounds;

bool OpenSounds(const char* listFileName);
void PlaySoundEffect(uint8_t n);
void LoopSoundEffect(uint8_t n);
bool SoundBusy(uint8_t n);
void WaitForSound(uint8_t n);
void StopAllSounds();
