// recording_bench.cpp -- what recording a run costs a frame: one whole running frame of the demo on
// the test host (three draws and the present) first as it is, then while the run is recorded (the
// clock's readings noted, the frame's checksum taken, a block written now and then); and that
// work of recording alone. Prints what recording adds to a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/support/demo.h"
#include "bench/support/frame_reporter.h"
#include "app/game.h"
#include "app/keys.h"
#include "app/winmain.h"
#include "platform/core/seam.h"
#include "platform/start/recording.h"
#include "platform/hosts/testing/testhost.h"

namespace fs = std::filesystem;

namespace {

fs::path s_workDir;

// The demo loaded from the default assets, in the Running state, presenting without capture, its
// clock moving a frame's 16 ms a pass.
bool StartDemo() {
    return StartBenchDemo("seagame-recording-bench", 16, &s_workDir);
}

void RunningFrame(benchmark::State& state) {
    if (!StartDemo()) {
        state.SkipWithError("the demo did not load its default assets");
        return;
    }
    for (auto _ : state) {
        TestAdvanceClock(16);
        RunningTick();
    }
}

void RecordedRunningFrame(benchmark::State& state) {
    if (!StartDemo()) {
        state.SkipWithError("the demo did not load its default assets");
        return;
    }
    std::string error;
    if (ReplayCurrentMode() != ReplayMode::kRecord &&
        !ReplayStartRecording((s_workDir / "bench.rec").c_str(), "bench", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        TestAdvanceClock(16);
        RunningTick();
    }
}

// What recording adds to a frame by itself, apart from the frame's own work: the checksum of its
// rows and palette, its record, three readings of the clock and their records, and the blocks
// written as they fill. Measured alone, since a whole frame varies by more than this between runs.
void RecordingWorkOfAFrame(benchmark::State& state) {
    if (!StartDemo()) {
        state.SkipWithError("the demo did not load its default assets");
        return;
    }
    std::string error;
    if (ReplayCurrentMode() != ReplayMode::kRecord &&
        !ReplayStartRecording((s_workDir / "bench.rec").c_str(), "bench", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<uint8_t> frame(640 * 480);
    for (size_t i = 0; i < frame.size(); i++) frame[i] = (uint8_t)(i * 13 >> 4);
    static HostPalette palette = {};
    for (auto _ : state) {
        TestAdvanceClock(16);
        for (int i = 0; i < 3; i++) benchmark::DoNotOptimize(timeGetTime());
        SeamFramePresented(frame.data(), 640, 640, 480, palette);
    }
}

}  // namespace

BENCHMARK(RunningFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordedRunningFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecordingWorkOfAFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ReplayFinish(0, stdout);
    std::error_code ignored;
    fs::remove_all(s_workDir, ignored);
    auto& t = reporter.times;
    if (t.count("RecordingWorkOfAFrame") && t.count("RunningFrame"))
        std::printf("recording adds %.2f us to a running frame of %.1f us\n", t["RecordingWorkOfAFrame"],
                    t["RunningFrame"]);
    return 0;
}
