// pacing_test.cpp -- frame pacing on a fake clock, the one rule of every host that paces its frames
// (SDL, web): frames shown on a deadline timeline that does not drift against its own arithmetic
// and does against the millisecond clock, early frames held back, a missed frame shown at the next
// deadline, a long-late one not followed by a burst, other rates and the unpaced mode, the idle
// wait's end, the input read a measured margin before each deadline, the scene's sound cues at the
// same rate in every phase of the clock whatever a frame and its show cost, and SEAGAME_REFRESH's
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/support/pacing.h"

namespace {

constexpr uint64_t kStart = 5000000;  // microseconds; any point on the clock
constexpr uint64_t kDrift = 1010;     // periods of the timeline in the time of 1000 at the rate
constexpr uint64_t kPeriod = 1000000000 / (60 * kDrift);

// Runs frames that each take work[i] microseconds to make (from when the last was shown), and
// returns when each was shown.
std::vector<uint64_t> Frames(FramePacer& pacer, const std::vector<uint64_t>& work, uint64_t start = kStart) {
    std::vector<uint64_t> shown;
    uint64_t now = start;
    for (uint64_t w : work) {
        now += w;
        uint64_t when = PacerSchedule(pacer, now);
        EXPECT_GE(when, now) << "frame " << shown.size() << " shown before it was ready";
        now = when;
        shown.push_back(when);
    }
    return shown;
}

// The exact deadline of frame i of a timeline that began at origin: 1e6 / (rate * 1.01) apart.
uint64_t Exact(uint64_t origin, uint32_t rate, uint64_t i) {
    return origin + i * 1000000000 / ((uint64_t)rate * kDrift);
}

TEST(Pacing, QuickFramesAreShownOnAFixedTimelineAHundredthFasterThanTheRate) {
    for (uint32_t rate : {60u, 120u, 144u, 50u}) {
        FramePacer pacer;
        pacer.rate = rate;
        // Each frame takes a millisecond to make; 10 seconds of them.
        std::vector<uint64_t> shown = Frames(pacer, std::vector<uint64_t>(10 * rate + 1, 1000));
        for (size_t i = 1; i < shown.size(); i++)
            ASSERT_EQ(shown[i], Exact(kStart + 1000, rate, i)) << "rate " << rate << " frame " << i;
        // 10 s of the rate's frames take 99 ms less: the timeline slides across the millisecond clock.
        EXPECT_EQ(shown.back() - shown.front(), 9900990u) << "rate " << rate;
    }
    FramePacer pacer;
    EXPECT_EQ(PacerPeriod(pacer), 16501u) << "1e6 / 60.6 us";
}

TEST(Pacing, ALateFrameIsShownAtOnceOrAtTheNextDeadlineAndTheTimelineKeepsItsPhase) {
    const uint64_t period = kPeriod;
    struct Case {
        const char* name;
        uint64_t slow;      // how long frame 2 takes to make
        uint64_t shownAt;   // when frame 2 is shown, after kStart
        bool timelineKept;  // whether frames 3 and 4 are still on the first timeline
    } cases[] = {
        {"on time", 10000, Exact(0, 60, 2), true},
        {"1.35 ms late, within a quarter period: at once", 18000, Exact(0, 60, 1) + 18000, true},
        {"6 ms late: the next deadline", Exact(0, 60, 1) + 6000, Exact(0, 60, 3), true},
        {"a period late: the one after", Exact(0, 60, 2) + 100, Exact(0, 60, 4), true},
        {"100 ms late: a new timeline from it", 100000, Exact(0, 60, 1) + 100000, false},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        std::vector<uint64_t> shown = Frames(pacer, {0, 1000, c.slow, 1000, 1000});
        EXPECT_EQ(shown[1], kStart + period) << c.name;
        EXPECT_EQ(shown[2], kStart + c.shownAt) << c.name;
        // No burst after a late frame: one period to the next, on the timeline it now keeps.
        for (size_t i = 4; i < shown.size(); i++) {
            uint64_t step = shown[i] - shown[i - 1];
            EXPECT_TRUE(step == period || step == period + 1)
                << c.name << ": frame " << i << " came " << step;
        }
        if (c.timelineKept) {
            uint64_t n = ((shown[4] - kStart) * 60 * kDrift + 500000000) / 1000000000;
            EXPECT_EQ(shown[4], kStart + Exact(0, 60, n)) << c.name << ": frame 4 left the timeline";
        }
    }
}

TEST(Pacing, SlowFramesAreShownOnEverySecondDeadline) {
    FramePacer pacer;
    // 25 ms a frame: slower than 60 a second, so each misses one deadline and takes the next.
    std::vector<uint64_t> shown = Frames(pacer, std::vector<uint64_t>(20, 25000));
    for (size_t i = 1; i < shown.size(); i++)
        EXPECT_EQ(shown[i], Exact(kStart + 25000, 60, 2 * i)) << "frame " << i;
}

TEST(Pacing, RateZeroShowsEveryFrameAtOnce) {
    FramePacer pacer;
    pacer.rate = 0;
    std::vector<uint64_t> shown = Frames(pacer, {0, 10, 10, 10});
    EXPECT_EQ(shown, (std::vector<uint64_t>{kStart, kStart + 10, kStart + 20, kStart + 30}));
    PacerPresented(pacer, kStart + 40);
    EXPECT_EQ(PacerNextStart(pacer), 0u);
}

TEST(Pacing, AnIdlePassWaitsForTheNextDeadlineOrOnePeriod) {
    FramePacer pacer;
    const uint64_t period = PacerPeriod(pacer);
    // Nothing shown yet: one period from now.
    EXPECT_EQ(PacerNextTick(pacer, kStart), kStart + period);
    Frames(pacer, {0});
    // Just after a frame: until the next frame's deadline.
    EXPECT_EQ(PacerNextTick(pacer, kStart + 4000), kStart + period);
    // Long after the last frame (a pause): one period from now, not a deadline long gone.
    EXPECT_EQ(PacerNextTick(pacer, kStart + 7000000), kStart + 7000000 + period);
}

// What a frame costs in the model of the scene's loop: its making, from the start to ready (each
// frame's own when vary is set: a spread from making to 3 ms), where in it the scene reads the
// millisecond clock, and what showing it costs.
struct Model {
    uint64_t making;
    uint64_t present;
    bool vary;
    std::string Name() const {
        return "making " + std::to_string(making) + (vary ? "-3000" : "") + " us, present " +
               std::to_string(present) + " us";
    }
};

const Model kModels[] = {
    {1000, 0, false},   {1000, 300, false},  {1000, 1000, false}, {2000, 600, false}, {2000, 1600, false},
    {3000, 300, false}, {3000, 1600, false}, {3000, 3000, false}, {1000, 1000, true}, {1000, 1600, true},
};

struct LoopRun {
    std::vector<int> cues;         // cue frames in each whole minute
    std::vector<uint64_t> begun;   // when each frame read its input (started)
    std::vector<uint64_t> shown;   // when each frame's show was done: when it is on screen
    std::vector<uint32_t> number;  // the deadline number each frame was scheduled for
    int restarts = 0;              // frames that started a new timeline
};

// The scene's loop on a fake clock: each frame starts when the pacer says, reads the millisecond
// clock halfway through its making (the scene's TimeRandom), is ready, waits for its time, and its
// show costs the model's present. A reading t (ms) with t mod 100 below 3 is the scene's cue for a
// sound: a cue frame.
LoopRun SceneLoop(uint64_t start, int frames, const Model& model) {
    FramePacer pacer;
    LoopRun run;
    uint64_t now = start;
    uint32_t seed = 12345;
    for (int i = 0; i < frames; i++) {
        if (i > 0) {
            uint64_t begin = PacerNextStart(pacer);
            if (begin > now) now = begin;
        }
        run.begun.push_back(now);
        uint64_t making = model.making;
        if (model.vary) {
            seed = seed * 1103515245u + 12345u;
            making += (seed >> 8) % (3001 - model.making);
        }
        uint64_t read = now + making / 2;
        size_t minute = (size_t)((read - start) / 60000000);
        if (run.cues.size() <= minute) run.cues.resize(minute + 1);
        if ((read / 1000) % 100 < 3) run.cues[minute]++;
        now += making;
        uint64_t origin = pacer.origin;
        now = PacerSchedule(pacer, now);
        if (i > 1 && pacer.origin != origin) run.restarts++;
        run.number.push_back(pacer.frames);
        now += model.present;
        PacerPresented(pacer, now);
        run.shown.push_back(now);
    }
    return run;
}

// Whatever the phase of the frames' timeline against the millisecond clock, and whatever a frame and
// its show cost, the scene's sound cues come at about the rate that frames reading the clock at
// random times would give: 3 milliseconds of every 100, read 60 times a second, 108 cue frames a
// minute, here within a factor of 1.5 in every minute of every phase. A timeline locked to the
// clock (six periods in 100 ms) would read it at six fixed phases, and the phases whose cue fell
// between them would stay silent.
TEST(Pacing, EveryPhaseOfTheClockGetsSoundCuesAtTheSameRateEveryMinute) {
    const int frames = 3 * 60 * 60 + 1;  // three minutes
    for (const Model& model : kModels) {
        int fewest = 1 << 30, most = 0;
        for (uint64_t phase = 0; phase < kPeriod; phase += 150) {
            LoopRun run = SceneLoop(kStart + phase, frames, model);
            ASSERT_GE(run.cues.size(), 3u);
            for (size_t minute = 0; minute < 3; minute++) {
                EXPECT_GE(run.cues[minute], 72)
                    << model.Name() << ", phase " << phase << " us, minute " << minute;
                EXPECT_LE(run.cues[minute], 162)
                    << model.Name() << ", phase " << phase << " us, minute " << minute;
                fewest = std::min(fewest, run.cues[minute]);
                most = std::max(most, run.cues[minute]);
            }
        }
        std::printf("%s: cue frames a minute over every phase: %d to %d\n", model.Name().c_str(), fewest,
                    most);
    }
}

// Each frame reads its input a short, measured margin before its deadline, not a period early: its
// making (the longest recent, a quarter more and 0.2 ms) and its show; and still makes its deadline,
// so every frame is on screen one period after the one before, at every phase and cost.
TEST(Pacing, TheInputIsReadAMeasuredMarginBeforeEachDeadlineAndNoFrameMisses) {
    const uint64_t period = kPeriod;
    for (const Model& model : kModels) {
        for (uint64_t phase = 0; phase < period; phase += 1100) {
            LoopRun run = SceneLoop(kStart + phase, 10 * 60, model);
            EXPECT_EQ(run.restarts, 0) << model.Name() << ", phase " << phase;
            uint64_t longest = model.vary ? 3000 : model.making;
            uint64_t most = longest + longest / 4 + 200 + model.present + 1;
            // From the fourth frame on (the first ones teach the pacer what frames cost, and one of
            // them may be a little late).
            for (size_t i = 4; i < run.shown.size(); i++) {
                ASSERT_EQ(run.number[i], run.number[i - 1] + 1)
                    << model.Name() << ", phase " << phase << ": frame " << i << " missed its deadline";
                uint64_t step = run.shown[i] - run.shown[i - 1];
                ASSERT_TRUE(step == period || step == period + 1)
                    << model.Name() << ", phase " << phase << ": frame " << i << " came " << step
                    << " us after";
                uint64_t read = run.shown[i] - run.begun[i];
                ASSERT_LE(read, most) << model.Name() << ", phase " << phase << ": frame " << i
                                      << " read its input " << read << " us before it was on screen";
            }
        }
    }
}

// A frame longer to make than the period leaves the margin as wide as the period: the next frame
// starts as soon as the last is shown, never before, and quicker frames after it do not undo that
// at once (the longest making is the longest of the last second or two); a frame held up is not slow.
TEST(Pacing, ASlowFrameWidensTheMarginForAWhileAndAPauseDoesNot) {
    FramePacer pacer;
    PacerSchedule(pacer, kStart);
    PacerPresented(pacer, kStart + 500);
    uint64_t begin = PacerNextStart(pacer);
    PacerSchedule(pacer, begin + 20000);  // 20 ms: misses
    uint64_t done = pacer.showAt + 500;
    PacerPresented(pacer, done);
    EXPECT_EQ(PacerNextStart(pacer), done) << "a start before the last show was done";
    PacerSchedule(pacer, done + 1000);
    PacerPresented(pacer, pacer.showAt + 500);
    uint64_t next = PacerNextStart(pacer);
    uint64_t deadline = PacerDeadline(pacer, pacer.frames + 1);
    EXPECT_GT(deadline - next, 16000u) << "the margin forgot the slow frame at once";
    // Two seconds of quick frames later it is narrow again.
    for (int i = 0; i < 120; i++) {
        PacerSchedule(pacer, std::max(next, pacer.shownDone) + 1000);
        PacerPresented(pacer, pacer.showAt + 500);
        next = PacerNextStart(pacer);
    }
    EXPECT_LT(PacerDeadline(pacer, pacer.frames + 1) - next, 3000u);
    // A frame held up for a second (the title waiting for its key, a pause) was not slow to make:
    // the margin stays as narrow.
    PacerSchedule(pacer, next + 1000000);
    PacerPresented(pacer, pacer.showAt + 500);
    next = PacerNextStart(pacer);
    EXPECT_LT(PacerDeadline(pacer, pacer.frames + 1) - next, 3000u) << "a pause widened the margin";
}

// A display that shows frames only at its own times (a browser's animation frames) shows one later
// than its deadline: the timeline moves there and keeps the display's times, with the next start
// as far after the frame as it was to be. Shown early or on time, nothing moves.
TEST(Pacing, AFrameShownLaterByTheDisplayMovesTheTimelineThere) {
    const uint64_t period = kPeriod;
    FramePacer pacer;
    PacerSchedule(pacer, kStart);
    uint64_t start = PacerNextStart(pacer);
    PacerShownAt(pacer, kStart);
    EXPECT_EQ(PacerDeadline(pacer, pacer.frames + 1), kStart + period);
    PacerShownAt(pacer, kStart + 7000);
    EXPECT_EQ(PacerDeadline(pacer, pacer.frames + 1), kStart + 7000 + period);
    PacerSchedule(pacer, start + 7000 + 500);
    // The frame took 500 us from its start, counted from where the start moved to.
    EXPECT_EQ(pacer.making.Value(), 500u);
}

TEST(Pacing, RefreshRateFromTheEnvironment) {
    struct Case {
        const char* text;
        uint32_t rate;
        bool ok;
    } cases[] = {
        {nullptr, 60, true}, {"", 60, true},       {"60", 60, true},    {"0", 0, true},
        {"144", 144, true},  {"1000", 1000, true}, {"1001", 60, false}, {"-1", 60, false},
        {"abc", 60, false},  {"60fps", 60, false},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(PacerRateFromText(c.text, &ok), c.rate) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(ok, c.ok) << (c.text ? c.text : "(unset)");
    }
}

}  // namespace
