// testaudio.cpp -- pulling mixed audio by hand, as an audio output's callback would.
#include "platform/testing/testhost.h"

// Weak, so the test host also links into programs built before the mixer: they hear silence.
void PlatformMixAudio(int16_t* out, int frames) __attribute__((weak));

std::vector<int16_t> TestMixAudio(int frames) {
    if (frames <= 0) return {};
    std::vector<int16_t> out((size_t)frames * 2);
    if (PlatformMixAudio) PlatformMixAudio(out.data(), frames);
    return out;
}
