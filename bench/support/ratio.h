// ratio.h -- the main() of a benchmark that times our work beside SDL2's: it checks first that
// both sides make the same pixels, runs the benchmarks, and prints each pair's times as a ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// Prints as usual and keeps each benchmark's mean time per iteration, in its own unit.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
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
    RatioReporter reporter;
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
