// capture_bench.cpp -- what capturing a GIF costs a frame: one whole running frame of the demo on
// the test host as it is, then while a GIF of it is made, at the game's pace of 60 frames a second
// (the wait between frames is not counted); the frame's own share of the capture alone (the copy of
// its indexes and palette into the writer's queue); and what the writer's thread spends on a frame,
// off the frame's path. Prints what capturing adds to a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/demo.h"
#include "bench/support/frame_reporter.h"
#include "platform/support/capture.h"
#include "platform/support/frame_tap.h"
#include "platform/support/pictures.h"

namespace fs = std::filesystem;

namespace {

fs::path s_workDir;

// The demo loaded from the default assets, in the Running state, presenting without capture.
bool StartDemo() {
    return StartBenchDemo("seagame-capture-bench", 16, &s_workDir);
}

using Clock = std::chrono::steady_clock;

// Waits, uncounted, until a 60th of a second has passed since the last frame began.
void Pace(benchmark::State& state, Clock::time_point* last) {
    state.PauseTiming();
    std::this_thread::sleep_until(*last + std::chrono::microseconds(16667));
    *last = Clock::now();
    state.ResumeTiming();
}

void RunningFrame(benchmark::State& state) {
    if (!StartDemo()) return state.SkipWithError("the demo did not load its default assets");
    Clock::time_point last = Clock::now();
    for (auto _ : state) {
        Pace(state, &last);
        TestAdvanceClock(16);
        RunningTick();
    }
}

void CapturedRunningFrame(benchmark::State& state) {
    if (!StartDemo()) return state.SkipWithError("the demo did not load its default assets");
    std::string error;
    if (!CaptureGifInto((s_workDir / "bench.gif").c_str(), &error)) return state.SkipWithError(error.c_str());
    Clock::time_point last = Clock::now();
    for (auto _ : state) {
        Pace(state, &last);
        TestAdvanceClock(16);
        RunningTick();
    }
    CaptureStop();
    CaptureFinish(false, &error);
}

// The frame's share of a capture by itself: the copy into the queue, measured alone since a whole
// frame varies by more than this between runs.
void CaptureWorkOfAFrame(benchmark::State& state) {
    if (!StartDemo()) return state.SkipWithError("the demo did not load its default assets");
    std::string error;
    PictureFrame frame;
    if (!FrameOnScreen(&frame)) return state.SkipWithError("no frame on screen");
    if (!CaptureGifInto((s_workDir / "bench.gif").c_str(), &error)) return state.SkipWithError(error.c_str());
    Clock::time_point last = Clock::now();
    uint32_t t = 0;
    for (auto _ : state) {
        Pace(state, &last);
        CaptureTakeFrame(frame, t += 16);
    }
    CaptureStop();
    CaptureFinish(false, &error);
}

// The writer's thread: one running frame encoded into the GIF, the sea moved since the last.
void WriterOfAFrame(benchmark::State& state) {
    if (!StartDemo()) return state.SkipWithError("the demo did not load its default assets");
    PackedFrames frames;
    if (!PackRunningFrames(8, &frames)) return state.SkipWithError("no frame on screen");
    GifWriter gif;
    std::string error;
    if (!gif.Open((s_workDir / "writer.gif").c_str(), &error)) return state.SkipWithError(error.c_str());
    size_t i = 0;
    for (auto _ : state) {
        if (!gif.Add(frames.Frame(i++), 2, &error)) return state.SkipWithError(error.c_str());
    }
    state.counters["bytes a frame"] = (double)gif.Bytes() / (double)gif.Frames();
    gif.Abandon();
}

}  // namespace

BENCHMARK(RunningFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);
BENCHMARK(CapturedRunningFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);
BENCHMARK(CaptureWorkOfAFrame)->Unit(benchmark::kMicrosecond)->Iterations(240);
BENCHMARK(WriterOfAFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::error_code ignored;
    fs::remove_all(s_workDir, ignored);
    auto& t = reporter.times;
    if (t.count("CaptureWorkOfAFrame/iterations:240") && t.count("RunningFrame/iterations:240"))
        std::printf(
            "capturing a GIF adds %.1f us to a running frame of %.1f us (%.1f us with it, measured whole); "
            "the writer's thread takes %.2f ms a frame of the 16.67 ms that 60 frames a second leave\n",
            t["CaptureWorkOfAFrame/iterations:240"], t["RunningFrame/iterations:240"],
            t["CapturedRunningFrame/iterations:240"], t["WriterOfAFrame"] / 1000.0);
    return 0;
}
