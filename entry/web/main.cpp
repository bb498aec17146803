// main.cpp -- the page's program: names the page after the program's record, runs WinMain on the
// web host and tells the page how it ended. A recording that the page was given is played back
// instead of a new run.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "app/winmain.h"
#include "common/printable.h"
#include "common/record.h"
#include "common/saved.h"
#include "platform/hosts/web/web_host.h"
#include "platform/start/program.h"
#include "platform/start/recording.h"

namespace {
// Where the page writes a recording it was given, before the program starts.
const char kReplayFile[] = "/replay.rec";
const char kSavedFolder[] = "/saved";
}  // namespace

int main() {
    PlatformSetProgram(g_program.name, g_program.title);
    web_set_title(g_program.title);
    // Saved files live in the page's storage, put back into this folder before the game starts.
    WebRestoreSavedFiles(kSavedFolder);
    SetSaveFolder(kSavedFolder);
    struct stat status;
    if (stat(kReplayFile, &status) == 0) {
        std::string error;
        if (ReplayReadFile(kReplayFile, &error) != 0 ||
            ReplayStartPlaying(ReplayMode::kPlay, g_program.version, &error) != 0) {
            std::fprintf(stderr, "%s: replay.rec: %s\n", g_program.name,
                         PrintableName(error.c_str()).c_str());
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
