// recording_start.cpp -- the start's steps for a recording or a replay.
#include "entry/sdl/recording_start.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/printable.h"
#include "common/record.h"
#include "platform/start/recording.h"

namespace {

// Starts a recording or turns one down, and keeps a replayed run's standard output aside until it
// can be printed with a prefix. The steps that can refuse return 0 to go on. HoldRunOutput and
// SayHeldRunOutput work as a pair through the two variables here, and a null s_heldOutput means
// that nothing is held.
FILE* s_heldOutput = nullptr;  // where standard output goes while a timedemo's run prints
int s_standardOutput = -1;     // standard output itself meanwhile

}  // namespace

int StartRecordingInto(const char* path) {
    std::string error;
    int status = ReplayStartRecordingAs(path, PrintableName(path).c_str(), g_program.version, &error);
    if (status != 0) std::fprintf(stderr, "%s: %s\n", g_program.name, error.c_str());
    return status;
}

int KeepRecordingApart(const FolderChoice& folders, const char* path) {
    std::vector<const char*> names;
    for (const char* const* file = g_program.files; file && *file; file++) names.push_back(*file);
    std::string log = folders.log.empty() ? "debug.txt" : folders.log + "/debug.txt";
    // names keeps only pointers, so log must stay alive and unchanged until the check below is
    // done.
    if (!folders.withoutLog) names.push_back(log.c_str());
    std::string met;
    if (ReplayKeepApartFrom(names.data(), names.size(), &met) == 0) return 0;
    std::string what = met == log ? "the game's log, which the run empties at its start"
                                  : "the game's " + PrintableName(met.c_str()) + ", which the run reads";
    std::fprintf(stderr, "%s: cannot record into %s: it is %s\n", g_program.name, PrintableName(path).c_str(),
                 what.c_str());
    return kReplayRefused;
}

void SayReplayRefused(const char* path, const std::string& why) {
    // The reason may hold bytes from the file (the version it was recorded by).
    std::fprintf(stderr, "%s: %s: %s\n", g_program.name, PrintableName(path).c_str(),
                 PrintableName(why.c_str()).c_str());
}

void HoldRunOutput() {
    // Text still buffered from before would otherwise land in the temporary file.
    std::fflush(stdout);
    s_heldOutput = std::tmpfile();
    s_standardOutput = s_heldOutput ? dup(STDOUT_FILENO) : -1;
    // When dup fails, dup2 is not tried and descriptor 1 stays as it was.
    if (s_standardOutput < 0 || dup2(fileno(s_heldOutput), STDOUT_FILENO) < 0) {
        // Nowhere to hold it: the run's lines go out as they come.
        if (s_standardOutput >= 0) close(s_standardOutput);
        if (s_heldOutput) std::fclose(s_heldOutput);
        s_standardOutput = -1;
        s_heldOutput = nullptr;
    }
}

void SayHeldRunOutput() {
    if (!s_heldOutput) return;
    // The run's last buffered lines must reach the temporary file before descriptor 1 points back.
    std::fflush(stdout);
    dup2(s_standardOutput, STDOUT_FILENO);
    close(s_standardOutput);
    // The duplicated descriptor shares its position with this file, which the run's writing left
    // at the end.
    std::rewind(s_heldOutput);
    char text[1024];
    // A line longer than 1023 characters comes out in pieces, each with the prefix: 1500
    // characters make 1023 and 477.
    while (std::fgets(text, sizeof text, s_heldOutput)) {
        text[std::strcspn(text, "\n")] = '\0';
        std::printf("replay: the replayed run's own line, in the recording's time: %s\n",
                    PrintableName(text).c_str());
    }
    std::fclose(s_heldOutput);
    s_heldOutput = nullptr;
}
