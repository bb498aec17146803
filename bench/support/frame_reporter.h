// frame_reporter.h -- a console reporter that also keeps each benchmark's mean time per iteration,
// in the benchmark's own unit, for the benches that print ratios: between their own benchmarks, or
// ours beside SDL2's (ratio.h).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FrameReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};
