// sounds.h -- the game's one sound bank behind plain functions, sounds numbered from 1.
#pragma once

#include <cstdint>

#include "sound/soundbank.h"

// The bank OpenSounds made, or null; deleted by ShutdownDisplay.
extern SoundBank* g_sounds;

// Makes g_sounds from the list (its failures show their own boxes); false only when there is no
// memory for the bank, and g_sounds is then null. Every function below does nothing without a bank.
bool OpenSounds(const char* listFileName);
// Plays sound n once from its start.
void PlaySoundEffect(uint8_t n);
// Plays sound n from its start, over and over until stopped.
void LoopSoundEffect(uint8_t n);
// Whether sound n is playing, once or looped.
bool SoundBusy(uint8_t n);
// Returns once sound n, played once, has ended, sleeping meanwhile; at once for a looping sound.
void WaitForSound(uint8_t n);
// Stops every sound of the bank where it is.
void StopAllSounds();
