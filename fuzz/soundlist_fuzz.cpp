// soundlist_fuzz.cpp -- any bytes as the sound list: names that exist load, the rest show their
// boxes (recorded by the test host); then every sound is played and mixed a little.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/hosts/testing/testhost.h"
#include "sound/soundbank.h"
#include "tests/support/files.h"

namespace {

int s_home = -1;  // the fuzzer's own working directory, where it keeps its corpus
int s_scratchFd = -1;

// A scratch directory holding two small sounds that a list may name: abc and tone.wav.
bool MakeScratch() {
    const std::string& scratch = ScratchDir("soundlist_fuzz");
    s_home = open(".", O_RDONLY | O_DIRECTORY);
    s_scratchFd = open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
    if (s_home < 0 || s_scratchFd < 0) abort();
    static const uint8_t kWav[] = {'R', 'I', 'F',  'F',  44, 0, 0,    0, 'W',  'A', 'V',  'E',  'f',
                                   'm', 't', ' ',  16,   0,  0, 0,    1, 0,    1,   0,    0x22, 0x56,
                                   0,   0,   0x44, 0xAC, 0,  0, 2,    0, 16,   0,   'd',  'a',  't',
                                   'a', 8,   0,    0,    0,  0, 0x10, 0, 0x20, 0,   0x30, 0,    0x40};
    for (const char* name : {"abc", "tone.wav"}) WriteFileOrAbort(scratch + "/" + name, kWav, sizeof kWav);
    return true;
}

}  // namespace

// Names in the list are found from the working directory, so each run steps into the scratch
// directory and back out before the fuzzer writes anything of its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = MakeScratch();
    (void)ready;
    if (fchdir(s_scratchFd) != 0) abort();
    WriteFileOrAbort("sounds.txt", data, size);
    SoundBank* bank = new SoundBank("sounds.txt");
    for (int16_t n = 0; n <= bank->count + 1; n++) bank->Play(n);
    TestMixAudio(64);
    delete bank;
    TestForgetBoxes(false);
    if (fchdir(s_home) != 0) abort();
    return 0;
}
