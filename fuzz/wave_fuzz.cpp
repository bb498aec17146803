// wave_fuzz.cpp -- any bytes as the one WAV file of a sound list, loaded by a SoundBank on the
// test host, then played and mixed a little so the mixer meets whatever was accepted.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/testhost.h"
#include "sound/soundbank.h"

namespace {

// The files live in a temporary directory of their own, named by full path, so the fuzzer's
// working directory (where it keeps its corpus) is never changed.
std::string g_scratch;
std::string g_list;
std::string g_wav;

void RemoveScratch() {
    remove(g_list.c_str());
    remove(g_wav.c_str());
    rmdir(g_scratch.c_str());
}

bool MakeScratch() {
    const char* base = getenv("TMPDIR");
    g_scratch = std::string(base && *base ? base : P_tmpdir) + "/wave_fuzz.XXXXXX";
    if (!mkdtemp(&g_scratch[0])) abort();
    g_list = g_scratch + "/sounds.txt";
    g_wav = g_scratch + "/fuzz.wav";
    FILE* list = fopen(g_list.c_str(), "w");
    if (!list) abort();
    fprintf(list, "%s\n", g_wav.c_str());
    fclose(list);
    atexit(RemoveScratch);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = MakeScratch();
    (void)ready;
    FILE* wav = fopen(g_wav.c_str(), "wb");
    if (!wav) abort();
    if (size) fwrite(data, 1, size, wav);
    fclose(wav);

    SoundBank* bank = new SoundBank(g_list.c_str());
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
