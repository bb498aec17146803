// mixer.h -- the voices that sound buffers hand to the mixer, and the output rate it mixes at.
// Private to the platform core. Voices are added, removed and changed only between
// HostLockAudio and HostUnlockAudio, since PlatformMixAudio may run on the audio thread.
#pragma once

#include <cstdint>

enum class SampleKind : uint8_t { kUnsigned8, kSigned16, kSigned24, kFloat32 };

struct MixVoice {
    const uint8_t* data = nullptr;  // frames * blockAlign bytes, owned by the sound buffer
    uint32_t frames = 0;
    SampleKind kind = SampleKind::kSigned16;
    int channels = 1;
    int blockAlign = 2;
    uint32_t frequency = 0;  // source frames a second, 100 to 200000
    bool playing = false;
    bool looping = false;
    bool globalFocus = false;  // heard even while the window lacks the focus (DSBCAPS_GLOBALFOCUS)
    // The play position: frame + remainder / output rate, exact over any length.
    uint32_t frame = 0;
    uint32_t remainder = 0;
    float gainLeft = 1.0f;  // volume and pan together
    float gainRight = 1.0f;
};

// The rate the audio output pulls at; 0 while there is none (the mixer then gives silence).
void MixerSetRate(int rate);
int MixerRate();
// Whether the window has the focus (true with no window). Without it, voices without globalFocus
// go on playing unheard. Read by the audio thread; set by the engine's.
void MixerSetFocus(bool focus);
void MixerAdd(MixVoice* voice);
void MixerRemove(MixVoice* voice);
// Volume and pan in hundredths of a decibel, turned into the two channel gains.
void MixerSetGains(MixVoice* voice, int32_t volume, int32_t pan);
