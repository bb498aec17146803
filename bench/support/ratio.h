// ratio.h -- the main() of a benchmark that times our work beside SDL2's: it checks first that
// both sides make the same pixels, runs the benchmarks, and prints each pair's times as a ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/support/frame_reporter.h"

// The one object of a side of the comparison, made on first use and kept for the whole run.
template <typename Side>
Side& TheOne() {
    static Side side;
    return side;
}

struct RatioPair {
    const char* label;
    const char* ours;  // benchmark names
    const char* sdl;
};

// sameResults returns false when the two sides disagree: then the comparison means nothing and
// the program fails without timing anything.
inline int RunRatioBenchmarks(int argc, char** argv, const std::vector<RatioPair>& pairs,
                              const std::function<bool()>& sameResults, const char* unit = "ns") {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (sameResults && !sameResults()) {
        std::fprintf(stderr, "our drawing and SDL's disagree; the benchmark is void\n");
        return 1;
    }
    FrameReporter reporter;  // each benchmark's mean time per iteration, in its own unit
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const RatioPair& p : pairs) {
        if (!reporter.times.count(p.ours) || !reporter.times.count(p.sdl)) continue;
        double ours = reporter.times[p.ours], sdl = reporter.times[p.sdl];
        std::printf("%s: ours %.1f %s, SDL2 %.1f %s, ratio %.2fx\n", p.label, ours, unit, sdl, unit,
                    sdl / ours);
    }
    benchmark::Shutdown();
    return 0;
}
