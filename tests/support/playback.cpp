// playback.cpp -- a recording played back in this process (playback.h).
#include "tests/support/playback.h"

#include <cstdio>

// Plays a recording and passes back the player's status with its text. Reading comes before
// starting, and a nonzero status from either returns at once with the reason in line, so run is
// never called.
int PlayRecording(const std::string& path, ReplayMode mode, const char* version,
                  const std::function<int()>& run, std::string* line) {
    std::string error;
    if (int refused = ReplayReadFile(path.c_str(), &error)) {
        *line = error;
        return refused;
    }
    if (int refused = ReplayStartPlaying(mode, version, &error)) {
        *line = error;
        return refused;
    }
    int programStatus = run();
    FILE* out = std::tmpfile();
    int status = ReplayFinish(programStatus, out);
    std::rewind(out);
    // A line longer than 511 characters comes in pieces, which the appending joins again.
    char text[512] = "";
    line->clear();
    while (std::fgets(text, sizeof text, out)) *line += text;
    std::fclose(out);
    return status;
}
