// web_gif_bench.cpp -- the browser's own GIF writer, which has no thread to run on and codes each
// frame on the page's one thread as it is shown: what it adds to the frame it codes. Built natively
// here; the same code in the page's WebAssembly runs about twice as long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/demo.h"
#include "platform/hosts/web/web_gif.h"

namespace {

// One running frame coded into the GIF, the sea moved since the last (eight frames in turn).
void BrowserEncoderOfAFrame(benchmark::State& state) {
    if (!StartBenchDemo("seagame-web-gif-bench", 16))
        return state.SkipWithError("the demo did not load its default assets");
    PackedFrames frames;
    if (!PackRunningFrames(8, &frames)) return state.SkipWithError("no frame on screen");
    GifEncoder gif;
    size_t i = 0;
    double bytes = 0, coded = 0;
    for (auto _ : state) {
        gif.Add(frames.Frame(i++), 2);
        if (gif.Bytes() > ((size_t)64 << 20)) {
            state.PauseTiming();
            bytes += (double)gif.Bytes();
            coded += gif.Frames();
            gif.Finish();
            state.ResumeTiming();
        }
    }
    bytes += (double)gif.Bytes();
    coded += gif.Frames();
    state.counters["bytes a frame"] = bytes / std::max(coded, 1.0);
}

}  // namespace

BENCHMARK(BrowserEncoderOfAFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
