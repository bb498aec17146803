// run.h -- starts the program's entry point on the test host, as the real host's main() does.
// Inline, so that only the tests that start the whole program link all of it.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/files.h"

inline int RunWinMain() {
    char commandLine[] = "";
    return WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
}

// Copies the default assets that the build generated into the current directory: not the
// debug.txt that a run of the demo in build/game/ (./run.sh) leaves there.
inline bool CopyDefaultAssets() {
    namespace fs = std::filesystem;
    fs::path game = fs::path(SEAGAME_BUILD_DIR) / "game";
    if (!fs::exists(game / "sounds.txt")) return false;
    for (const auto& entry : fs::directory_iterator(game))
        if (entry.path().filename() != "debug.txt")
            fs::copy_file(entry.path(), entry.path().filename(), fs::copy_options::overwrite_existing);
    return true;
}

// Runs the whole program once in a child process, whose globals start fresh, after setup has
// scripted it; returns the indexes of every frame it presented (empty when the child failed).
inline std::vector<std::vector<uint8_t>> FramesOfAFreshRun(const std::function<void()>& setup) {
    std::string out = "frames-" + std::to_string(getpid()) + "-" + std::to_string(rand()) + ".bin";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        setup();
        int result = RunWinMain();
        FILE* f = std::fopen(out.c_str(), "wb");
        for (const TestFrame& frame : TestFrames()) {
            uint32_t size = (uint32_t)frame.pixels.size();
            std::fwrite(&size, sizeof size, 1, f);
            std::fwrite(frame.pixels.data(), 1, size, f);
        }
        std::fclose(f);
        _exit(result == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::vector<uint8_t>> frames;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return frames;
    FILE* f = std::fopen(out.c_str(), "rb");
    uint32_t size = 0;
    while (f && std::fread(&size, sizeof size, 1, f) == 1) {
        std::vector<uint8_t> pixels(size);
        if (std::fread(pixels.data(), 1, size, f) != size) break;
        frames.push_back(std::move(pixels));
    }
    if (f) std::fclose(f);
    std::remove(out.c_str());
    return frames;
}
