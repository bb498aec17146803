// web_gif_bench.cpp -- the browser's own GIF writer, which has no thread to run on and codes each
// frame on the page's one thread as it is shown: what it adds to the frame it codes. Built natively
// here; the same code in the page's WebAssembly runs about twice as long.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/demo.h"
#include "platform/hosts/web/web_gif.h"
#include "platform/support/frame_tap.h"
#include "platform/support/pictures.h"

namespace {

// One running frame coded into the GIF, the sea moved since the last (eight frames in turn).
void BrowserEncoderOfAFrame(benchmark::State& state) {
    if (!StartBenchDemo("seagame-web-gif-bench", 16))
        return state.SkipWithError("the demo did not load its default assets");
    std::vector<std::vector<uint8_t>> frames;
    std::vector<HostColour> colours;
    PictureFrame shown{};
    for (int i = 0; i < 8; ++i) {
        TestAdvanceClock(16);
        RunningTick();
        if (!FrameOnScreen(&shown)) return state.SkipWithError("no frame on screen");
        std::vector<uint8_t> packed;
        for (int y = 0; y < shown.height; ++y)
            packed.insert(packed.end(), shown.pixels + (ptrdiff_t)y * shown.pitch,
                          shown.pixels + (ptrdiff_t)y * shown.pitch + shown.width);
        frames.push_back(packed);
        colours.assign(shown.colours, shown.colours + 256);
    }
    GifEncoder gif;
    size_t i = 0;
    double bytes = 0, coded = 0;
    for (auto _ : state) {
        const std::vector<uint8_t>& pixels = frames[i++ % frames.size()];
        gif.Add({pixels.data(), shown.width, shown.width, shown.height, colours.data()}, 2);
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
