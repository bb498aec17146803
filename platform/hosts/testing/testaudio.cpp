// testaudio.cpp -- pulling mixed audio by hand, as an audio output's callback would.
#include "platform/hosts/testing/testhost.h"

std::vector<int16_t> TestMixAudio(int frames) {
    if (frames <= 0) return {};
    std::vector<int16_t> out((size_t)frames * 2);
    PlatformMixAudio(out.data(), frames);
    return out;
}
