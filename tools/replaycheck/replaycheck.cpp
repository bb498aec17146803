// replaycheck.cpp -- recordings on the test host, in the current folder (the game's files):
//   replaycheck FILE           plays FILE back and says how it went, as the program's --play does:
//                              status 0 when every frame matched, 1 when one did not, 2 when the
//                              file is refused
//   replaycheck FILE --gif OUT also writes every frame played into the GIF OUT, as the program's
//                              --gif does (where the build has libpng and giflib)
//   replaycheck --record FILE  records a scripted run into FILE (F1, the arrows, F5 and F4, Escape
//                              and the report's box), for a real window to play back
// The real-window test holds a run recorded in the window against the test host with it.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/winmain.h"
#include "platform/start/recording.h"
#include "platform/hosts/testing/testhost.h"
#ifdef SEAGAME_PICTURES
#include "platform/support/capture.h"
#endif

#ifndef SEAGAME_VERSION
#define SEAGAME_VERSION "unknown"
#endif

namespace {

int Run() {
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}

// About five seconds of a player's run at 60 frames a second.
void Script() {
    TestSetClockStep(16);
    TestTapBeforePass(30, VK_F1);
    TestKeyBeforePass(60, VK_RIGHT, true);
    TestKeyBeforePass(120, VK_RIGHT, false);
    TestKeyBeforePass(130, VK_UP, true);
    TestKeyBeforePass(170, VK_UP, false);
    TestTapBeforePass(180, VK_F5);
    TestTapBeforePass(220, VK_F4);
    TestKeyBeforePass(230, VK_LEFT, true);
    TestKeyBeforePass(280, VK_LEFT, false);
    TestKeyBeforePass(300, VK_ESCAPE, true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
        if (!ReplayStartRecording(argv[2], SEAGAME_VERSION, &error)) {
            std::fprintf(stderr, "replaycheck: %s\n", error.c_str());
            return 1;
        }
        Script();
        return ReplayFinish(Run(), stdout);
    }
    const char* gif = argc == 4 && std::strcmp(argv[2], "--gif") == 0 ? argv[3] : nullptr;
    if (argc != 2 && !gif) {
        std::fputs("usage: replaycheck FILE [--gif OUT] | replaycheck --record FILE\n", stderr);
        return 2;
    }
    if (ReplayReadFile(argv[1], &error) != 0 ||
        ReplayStartPlaying(ReplayMode::kPlay, SEAGAME_VERSION, &error) != 0) {
        std::fprintf(stderr, "replaycheck: %s: %s\n", argv[1], error.c_str());
        return kReplayRefused;
    }
    TestForgetBoxes(false);
#ifdef SEAGAME_PICTURES
    if (gif && !CaptureGifInto(gif, &error)) {
        std::fprintf(stderr, "replaycheck: cannot write %s: %s\n", gif, error.c_str());
        return 1;
    }
    int result = Run();
    CaptureStop();
    int status = ReplayFinish(result, stdout);
    if (gif && !CaptureFinish(status == 0, &error)) {
        std::fprintf(stderr, "replaycheck: cannot write %s: %s\n", gif, error.c_str());
        return 1;
    }
    return status;
#else
    if (gif) {
        std::fputs("replaycheck: built without libpng and giflib, it writes no GIF\n", stderr);
        return 1;
    }
    return ReplayFinish(Run(), stdout);
#endif
}
