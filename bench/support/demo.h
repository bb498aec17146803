// demo.h -- the demo started on the test host for a benchmark of its frames: its default data copied
// into a scratch folder of the benchmark's own, the window made, the title shown and F1 pressed,
// so that each RunningTick after is one running frame. Presents go without capture.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "platform/support/frame_tap.h"
#include "platform/support/pictures.h"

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

// Running frames of the started demo, for a writer to code: each its indexes packed row after row,
// the sea moved a frame's time between them, and the palette they were shown through.
struct PackedFrames {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<HostColour> colours;
    int width = 0, height = 0;
    PictureFrame Frame(size_t i) const {
        return {frames[i % frames.size()].data(), width, width, height, colours.data()};
    }
};

// count running frames, each after a 16 ms step of the test host's clock; false when none is on screen.
inline bool PackRunningFrames(int count, PackedFrames* packed) {
    for (int i = 0; i < count; ++i) {
        TestAdvanceClock(16);
        RunningTick();
        PictureFrame shown;
        if (!FrameOnScreen(&shown)) return false;
        std::vector<uint8_t> frame;
        for (int y = 0; y < shown.height; ++y)
            frame.insert(frame.end(), shown.pixels + (ptrdiff_t)y * shown.pitch,
                         shown.pixels + (ptrdiff_t)y * shown.pitch + shown.width);
        packed->frames.push_back(std::move(frame));
        packed->colours.assign(shown.colours, shown.colours + 256);
        packed->width = shown.width;
        packed->height = shown.height;
    }
    return count > 0;
}
