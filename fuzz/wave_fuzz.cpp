// wave_fuzz.cpp -- any bytes as the one WAV file of a sound list, loaded by a SoundBank on the
// test host, then played and mixed a little so the mixer meets whatever was accepted.
#include <cstdint>
#include <string>

#include "platform/hosts/testing/testhost.h"
#include "sound/soundbank.h"
#include "tests/support/files.h"

namespace {

// The files live in a scratch directory, named by full path.
std::string s_list;
std::string s_wav;

bool MakeScratch() {
    s_list = ScratchDir("wave_fuzz") + "/sounds.txt";
    s_wav = ScratchDir("wave_fuzz") + "/fuzz.wav";
    std::string list = s_wav + "\n";
    WriteFileOrAbort(s_list, reinterpret_cast<const uint8_t*>(list.data()), list.size());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = MakeScratch();
    (void)ready;
    WriteFileOrAbort(s_wav, data, size);

    SoundBank* bank = new SoundBank(s_list.c_str());
    if (bank->count == 1 && bank->buffers[0]) {
        // The last byte picks a rate, a pan and looping, to reach the resampler's paths.
        uint32_t pick = size ? data[size - 1] : 0;
        bank->SetFrequency(1, pick == 0 ? 0 : 100 + pick * 700);
        bank->SetPan(1, (int32_t)(pick * 80) - 10000);
        if (pick & 1)
            bank->PlayLooped(1);
        else
            bank->Play(1);
        TestMixAudio(700);
        bank->StopAll();
    }
    delete bank;
    return 0;
}
