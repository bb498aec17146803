// main.cpp -- the page's program: runs WinMain on the web host and tells the page how it ended.
// A recording that the page was given is played back instead of a new run.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/winmain.h"
#include "common/saved.h"
#include "platform/start/recording.h"
#include "platform/hosts/web/web_host.h"

#ifndef SEAGAME_VERSION
#define SEAGAME_VERSION "unknown"
#endif

namespace {
// Where the page writes a recording it was given, before the program starts.
const char kReplayFile[] = "/replay.rec";
const char kSavedFolder[] = "/saved";
}  // namespace

int main() {
    // Saved files live in the page's storage, put back into this folder before the game starts.
    WebRestoreSavedFiles(kSavedFolder);
    SetSaveFolder(kSavedFolder);
    struct stat status;
    if (stat(kReplayFile, &status) == 0) {
        std::string error;
        if (ReplayReadFile(kReplayFile, &error) != 0 ||
            ReplayStartPlaying(ReplayMode::kPlay, SEAGAME_VERSION, &error) != 0) {
            std::fprintf(stderr, "sea-scroll: replay.rec: %s\n", error.c_str());
            web_program_ended(kReplayRefused);
            return kReplayRefused;
        }
    }
    // The platform has no module handles and the page passes no command line.
    char commandLine[] = "";
    int result = ReplayFinish(WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL), stdout);
    web_program_ended(result);
    return result;
}
