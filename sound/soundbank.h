// soundbank.h -- sound effects loaded from a list of WAV files into buffers on one shared device.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum SoundError : int {
    kSoundInitDirectSound = 1,
    kSoundCooperativeLevel = 2,
    kSoundOpenList = 3,
    kSoundOpenWav = 4,
};

// Up to 100 sounds named one a line in a list file, each a WAV file loaded into a buffer of its own.
// The banks share one sound device, made by the first and released by the last.
class SoundBank {
public:
    // Loads every sound the list names; a missing list, file or device shows its box and leaves the
    // sounds concerned absent. Always completes.
    explicit SoundBank(const char* listFileName);
    // Stops and releases every buffer, and the device with the last bank.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Sound n is entry n - 1; numbers outside 1 to count, or absent sounds, are ignored. The
    // controls pass through to the buffer: pan, volume and frequency as the platform takes them.
    void Play(int16_t n);
    void PlayLooped(int16_t n);
    void Stop(int16_t n);
    void StopAll();
    int32_t IsPlaying(int16_t n);  // DSBSTATUS_PLAYING or 0
    int32_t IsLooping(int16_t n);  // DSBSTATUS_LOOPING or 0
    void SetPan(int16_t n, int32_t pan);
    void GetPan(int16_t n, LONG* out);
    void SetVolume(int16_t n, int32_t volume);
    void GetVolume(int16_t n, LONG* out);
    void SetFrequency(int16_t n, uint32_t frequency);
    void GetFrequency(int16_t n, DWORD* out);

    IDirectSoundBuffer** buffers;  // count entries, null while a sound is absent
    int16_t count;

    static IDirectSound* device;
    static int16_t instanceCount;

private:
    void InitDirectSound();
    void LoadList(const char* listFileName);
    void LoadWave(const char* fileName, int16_t index);
    IDirectSoundBuffer* Buffer(int16_t n) const;
};

// Reads a watched sound's file again into the bank's slot for it (common/asset_watch.h).
bool ReloadSound(const char* fileName, void* slot);

// Shows the failure box for a SoundError code over the desktop and keeps its text as the latest
// failure's title (the display's); other codes are ignored.
void ReportSoundError(int code);
