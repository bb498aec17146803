// demo.h -- the demo started on the test host for a benchmark of its frames: its default data copied
// into a scratch folder of the benchmark's own, the window made, the title shown and F1 pressed,
// so that each RunningTick after is one running frame. Presents go without capture.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"

// Starts the demo once per process, in a folder named after name; msPerPass, when not 0, is how far
// the test host's clock moves each pass. Returns whether it runs; *folder (when not null) is where.
inline bool StartBenchDemo(const char* name, uint32_t msPerPass = 0,
                           std::filesystem::path* folder = nullptr) {
    namespace fs = std::filesystem;
    static bool started = false, ok = false;
    static fs::path work;
    if (folder) *folder = work;
    if (started) return ok;
    started = true;
    fs::path game = fs::path(SEAGAME_BUILD_DIR) / "game";
    work = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    if (folder) *folder = work;
    fs::create_directories(work);
    for (const auto& entry : fs::directory_iterator(game))
        fs::copy_file(entry.path(), work / entry.path().filename());
    if (chdir(work.c_str()) != 0) return false;
    TestSetFrameCapture(false);
    if (msPerPass) TestSetClockStep(msPerPass);
    if (!RegisterMainWindowClass(nullptr) || !CreateMainWindow(nullptr, SW_SHOWNORMAL)) return false;
    GameTick();
    PressKey(VK_F1);
    GameTick();
    ok = g_gameState == kRunning && g_shipImage && g_seaImage && g_bandImage;
    return ok;
}
