// recording_fuzz.cpp -- any bytes as a recording to play back: refused with a line, or read whole
// and held against the data files of a scratch folder, which it may name in any way; then ended
// as a replay that never ran. Each input is tried as it is and again with its checks made right,
// so that the records inside the blocks are reached, not only the checks around them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/checksum.h"
#include "platform/start/recording.h"
#include "tests/support/files.h"

namespace {

int s_home = -1;  // the fuzzer's own working directory, where it keeps its corpus
int s_scratchFd = -1;
FILE* s_nowhere = nullptr;

// A scratch folder with a data file, a folder and a FIFO that a recording may name.
bool MakeScratch() {
    const std::string& scratch = ScratchDir("recording_fuzz");
    static const uint8_t kShip[] = {'B', 'M', 1, 2, 3};
    WriteFileOrAbort(scratch + "/ship.bmp", kShip, sizeof kShip);
    if (mkfifo((scratch + "/sounds.txt").c_str(), 0600) != 0 ||
        mkdir((scratch + "/sea.bmp").c_str(), 0700) != 0)
        abort();
    s_home = open(".", O_RDONLY | O_DIRECTORY);
    s_scratchFd = open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
    s_nowhere = std::fopen("/dev/null", "w");
    if (s_home < 0 || s_scratchFd < 0 || !s_nowhere) abort();
    return true;
}

void PutCrc(std::vector<uint8_t>& bytes, size_t at, size_t from) {
    uint32_t crc = Crc32(bytes.data() + from, at - from);
    for (int i = 0; i < 4; i++) bytes[at + i] = (uint8_t)(crc >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
}

// The header's, each block's and the end's checks, written as the writer would have, as far as
// the layout can be followed.
std::vector<uint8_t> WithRightChecks(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size < 11) return bytes;
    size_t at = 11 + bytes[10] + 4;
    if (at + 4 > size) return bytes;
    PutCrc(bytes, at, 0);
    at += 4;
    while (at + 5 <= size && bytes[at] == 'B') {
        size_t length = Get32(bytes, at + 1);
        if (length > size - at - 5 || at + 5 + length + 4 > size) return bytes;
        PutCrc(bytes, at + 5 + length, at + 5);
        at += 5 + length + 4;
    }
    if (at + 18 <= size && bytes[at] == 'E') PutCrc(bytes, at + 14, at);
    return bytes;
}

void TryAsARecording(const uint8_t* data, size_t size) {
    std::string error;
    if (ReplayReadBytes(data, size, &error) != 0) {
        if (error.empty()) abort();  // every refusal says why
        return;
    }
    if (fchdir(s_scratchFd) != 0) abort();
    if (ReplayStartPlaying(ReplayMode::kTimedemo, SEAGAME_VERSION, &error) == 0) ReplayFinish(0, s_nowhere);
    if (ReplayCurrentMode() != ReplayMode::kOff) abort();
    if (fchdir(s_home) != 0) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = MakeScratch();
    (void)ready;
    TryAsARecording(data, size);
    std::vector<uint8_t> repaired = WithRightChecks(data, size);
    TryAsARecording(repaired.data(), repaired.size());
    return 0;
}
