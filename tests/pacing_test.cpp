// pacing_test.cpp -- frame pacing on a fake clock, the one rule of every host that paces its frames
// (SDL, web): frames shown on a deadline timeline that does not drift, early frames held back, a
// late frame not followed by a burst, other rates and the unpaced mode, the idle wait's end,
// frames started at every phase of the clock with the scene's sound cues at the same rate in each,
// a slow frame still shown on its deadline, and SEAGAME_REFRESH's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/hosts/pacing.h"

namespace {

constexpr uint64_t kStart = 5000000;  // microseconds; any point on the clock

// Runs frames that each take work[i] microseconds to make, and returns when each was shown.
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

TEST(Pacing, QuickFramesAreShownOnAFixedTimelineThatDoesNotDrift) {
    for (uint32_t rate : {60u, 120u, 144u, 50u}) {
        FramePacer pacer;
        pacer.rate = rate;
        // Each frame takes a millisecond to make; 10 seconds of them.
        std::vector<uint64_t> shown = Frames(pacer, std::vector<uint64_t>(10 * rate + 1, 1000));
        for (size_t i = 1; i < shown.size(); i++) {
            uint64_t want = kStart + 1000 + (uint64_t)i * 1000000 / rate;
            ASSERT_EQ(shown[i], want) << "rate " << rate << " frame " << i;
        }
        EXPECT_EQ(shown.back() - shown.front(), 10000000u) << "rate " << rate << ": 10 s, to the microsecond";
    }
}

TEST(Pacing, AFrameALittleLateKeepsTheTimeline) {
    FramePacer pacer;  // 60 a second: deadlines every 16666.67 us
    std::vector<uint64_t> shown = Frames(pacer, {0, 1000, 18000, 1000, 1000});
    // Frame 2 is ready 2.3 ms after its deadline (within a quarter period): shown at once, and
    // frame 3 still goes on the old timeline, not a whole period after frame 2.
    EXPECT_EQ(shown[1], kStart + 16666);
    EXPECT_EQ(shown[2], kStart + 16666 + 18000);
    EXPECT_EQ(shown[3], kStart + 50000);
    EXPECT_EQ(shown[4], kStart + 66666);
}

TEST(Pacing, ALateFrameIsNotFollowedByABurst) {
    FramePacer pacer;
    // Frame 3 takes 100 ms: six deadlines go by. The frames after it must not hurry to catch up.
    std::vector<uint64_t> shown = Frames(pacer, {0, 500, 500, 100000, 500, 500, 500, 500});
    const uint64_t period = 1000000 / 60;
    for (size_t i = 4; i < shown.size(); i++) {
        EXPECT_GE(shown[i] - shown[i - 1], period) << "frame " << i << " came early after the late one";
        EXPECT_LE(shown[i] - shown[i - 1], period + 1) << "frame " << i;
    }
    // The timeline starts again from the late frame.
    EXPECT_EQ(shown[4], shown[3] + period);
}

TEST(Pacing, SlowFramesAreShownAsSoonAsTheyAreReady) {
    FramePacer pacer;
    // 25 ms a frame: slower than 60 a second, so no frame is ever held back.
    std::vector<uint64_t> shown = Frames(pacer, std::vector<uint64_t>(20, 25000));
    for (size_t i = 0; i < shown.size(); i++) EXPECT_EQ(shown[i], kStart + 25000 * (i + 1)) << "frame " << i;
}

TEST(Pacing, RateZeroShowsEveryFrameAtOnce) {
    FramePacer pacer;
    pacer.rate = 0;
    std::vector<uint64_t> shown = Frames(pacer, {0, 10, 10, 10});
    EXPECT_EQ(shown, (std::vector<uint64_t>{kStart, kStart + 10, kStart + 20, kStart + 30}));
}

TEST(Pacing, AnIdlePassWaitsForTheNextDeadlineOrOnePeriod) {
    FramePacer pacer;
    const uint64_t period = 1000000 / 60;
    // Nothing shown yet: one period from now.
    EXPECT_EQ(PacerNextTick(pacer, kStart), kStart + period);
    Frames(pacer, {0});
    // Just after a frame: until the next frame's deadline.
    EXPECT_EQ(PacerNextTick(pacer, kStart + 4000), kStart + period);
    // Long after the last frame (a pause): one period from now, not a deadline long gone.
    EXPECT_EQ(PacerNextTick(pacer, kStart + 7000000), kStart + 7000000 + period);
}

// The scene's frame loop on a fake clock: each frame starts (at its varied start, if asked),
// reads the millisecond clock while it is made (300 us), and is shown on its deadline. Returns how
// many of its readings fell on a millisecond t with t mod 100 below 3, the scene's cue for a sound.
int SoundCues(FramePacer& pacer, uint64_t start, int frames, bool startDelays, std::vector<uint64_t>* shown) {
    int cues = 0;
    uint64_t now = start;
    for (int i = 0; i < frames; i++) {
        if (startDelays && i > 0) {
            uint64_t begin = PacerNextStart(pacer);
            EXPECT_LE(begin + 300, PacerDeadline(pacer, pacer.frames + 1))
                << "a frame started too late to be made in time";
            if (begin > now) now = begin;
        }
        now += 300;
        if ((now / 1000) % 100 < 3) cues++;
        now = PacerSchedule(pacer, now);
        if (shown) shown->push_back(now);
    }
    return cues;
}

TEST(Pacing, FramesStartAtEveryPhaseOfTheClockAndAreStillShownOnTheirDeadlines) {
    const int frames = 10 * 60;  // 10 s
    bool lockSeen = false;
    // Every phase of the timeline against the millisecond clock, a tenth of a millisecond apart.
    for (uint64_t phase = 0; phase < 16700; phase += 100) {
        const uint64_t start = kStart + phase;
        // Frames started as soon as the last is shown read the clock at six phases only: in most
        // runs none of them is a sound's cue, and the scene stays silent.
        FramePacer locked;
        if (SoundCues(locked, start, frames, false, nullptr) == 0) lockSeen = true;

        FramePacer pacer;
        std::vector<uint64_t> shown;
        int cues = SoundCues(pacer, start, frames, true, &shown);
        // 3 cues in 100 ms of clock, read about 60 times a second: about 18 in 10 s, fewer where the
        // cue falls where no frame is started (the margin at the end of the period): a few, never none.
        EXPECT_GE(cues, 2) << "phase " << phase << " us";
        EXPECT_LE(cues, 40) << "phase " << phase << " us";
        for (size_t i = 1; i < shown.size(); i++)
            ASSERT_EQ(shown[i], shown[0] + (uint64_t)i * 1000000 / 60) << "phase " << phase << " frame " << i;
    }
    EXPECT_TRUE(lockSeen) << "the fixture does not show frames locked to the clock";
}

// The scene's loop on a fake clock: each frame starts at its varied start, reads the millisecond
// clock `reading` microseconds in (the scene's TimeRandom) and is ready `making` microseconds in,
// then is shown when the pacer says. Fills cues with the frames whose reading fell on a
// millisecond t with t mod 100 below 3 (the scene's cue for a sound), a count per minute, and
// shown with when each frame was shown; returns how many frames were ready after their deadline.
int SceneLoop(FramePacer& pacer, uint64_t start, int frames, uint64_t reading, uint64_t making,
              std::vector<int>* cues, std::vector<uint64_t>* shown) {
    int late = 0;
    uint64_t now = start;
    for (int i = 0; i < frames; i++) {
        if (i > 0) {
            uint64_t begin = PacerNextStart(pacer);
            if (begin > now) now = begin;
        }
        uint64_t read = now + reading;
        if (cues) {
            size_t minute = (size_t)((read - start) / 60000000);
            if (cues->size() <= minute) cues->resize(minute + 1);
            if ((read / 1000) % 100 < 3) (*cues)[minute]++;
        }
        now += making;
        if (i > 0 && now > PacerDeadline(pacer, pacer.frames + 1)) late++;
        now = PacerSchedule(pacer, now);
        if (shown) shown->push_back(now);
    }
    return late;
}

// Whatever the phase of the frames' timeline against the millisecond clock, the scene's sound cues
// come at the rate that frames reading the clock at random times would give: 3 milliseconds of
// every 100, read 60 times a second, 108 cue frames a minute, here within a factor of 1.5 in
// every minute of every phase. A start that kept a fixed margin before each deadline would leave
// six gaps in every 100 ms of the clock, and the phases whose cue fell in one would stay silent.
TEST(Pacing, EveryPhaseOfTheClockGetsSoundCuesAtTheSameRateEveryMinute) {
    const int frames = 3 * 60 * 60 + 1;  // three minutes
    int fewest = 1 << 30, most = 0;
    for (uint64_t phase = 0; phase < 1000000 / 60; phase += 50) {
        FramePacer pacer;
        std::vector<int> cues;
        SceneLoop(pacer, kStart + phase, frames, 300, 400, &cues, nullptr);
        ASSERT_GE(cues.size(), 3u);
        for (size_t minute = 0; minute < 3; minute++) {
            EXPECT_GE(cues[minute], 72) << "phase " << phase << " us, minute " << minute;
            EXPECT_LE(cues[minute], 162) << "phase " << phase << " us, minute " << minute;
            fewest = std::min(fewest, cues[minute]);
            most = std::max(most, cues[minute]);
        }
    }
    std::printf("cue frames a minute over every phase: %d to %d\n", fewest, most);
}

// A frame that takes up to three quarters of the period to make is still shown on its deadline:
// the varied start leaves the time the frames have been taking. Only the first frame, made before
// the pacer has seen any, may miss.
TEST(Pacing, AFrameTakingUpToThreeQuartersOfThePeriodIsShownOnItsDeadline) {
    const uint64_t period = 1000000 / 60;
    for (uint64_t making : {(uint64_t)1000, (uint64_t)3000, period / 2, period * 3 / 4}) {
        for (uint64_t phase = 0; phase < period; phase += 1000) {
            FramePacer pacer;
            std::vector<uint64_t> shown;
            int late = SceneLoop(pacer, kStart + phase, 10 * 60, making / 2, making, nullptr, &shown);
            EXPECT_LE(late, 1) << "making " << making << " us, phase " << phase;
            // From the third frame on, every frame is shown one period after the one before.
            for (size_t i = 3; i < shown.size(); i++) {
                uint64_t step = shown[i] - shown[i - 1];
                ASSERT_TRUE(step == period || step == period + 1)
                    << "making " << making << " us, phase " << phase << ": frame " << i << " came " << step
                    << " us after the one before";
            }
        }
    }
}

// A display that shows frames only at its own times (a browser's animation frames) shows one later
// than its deadline: the timeline moves there and keeps the display's times, with the next start
// as far after the frame as it was to be. Shown early or on time, nothing moves.
TEST(Pacing, AFrameShownLaterByTheDisplayMovesTheTimelineThere) {
    const uint64_t period = 1000000 / 60;
    FramePacer pacer;
    PacerSchedule(pacer, kStart);
    uint64_t start = PacerNextStart(pacer);
    PacerShownAt(pacer, kStart);
    EXPECT_EQ(PacerDeadline(pacer, pacer.frames + 1), kStart + period);
    PacerShownAt(pacer, kStart + 7000);
    EXPECT_EQ(PacerDeadline(pacer, pacer.frames + 1), kStart + 7000 + period);
    PacerSchedule(pacer, start + 7000 + 500);
    // The frame took 500 us from its start, counted from where the start moved to.
    EXPECT_EQ(pacer.making, 500u);
}

TEST(Pacing, StartsSpreadOverThePeriodFromTheLastFramesTime) {
    FramePacer pacer;
    const uint64_t period = 1000000 / 60;
    EXPECT_EQ(PacerNextStart(pacer), 0u) << "a start before the first frame";
    PacerSchedule(pacer, kStart);
    int buckets[17] = {};
    for (int i = 0; i < 6000; i++) {
        uint64_t start = PacerNextStart(pacer);
        ASSERT_GE(start, kStart);
        ASSERT_LT(start - kStart, period);
        buckets[(start - kStart) / 1000]++;
    }
    // Each millisecond of the first 13 gets its share (6000 / 13.7, about 440).
    for (int ms = 0; ms < 13; ms++) EXPECT_GT(buckets[ms], 250) << "starts " << ms << " ms after the frame";
    // A frame shown late, after its making and a slow present, is followed by a start from its own
    // time, not from whenever the present returned.
    PacerSchedule(pacer, kStart + 40000);
    uint64_t start = PacerNextStart(pacer);
    EXPECT_GE(start, kStart + 40000);
    EXPECT_LT(start, kStart + 40000 + period);
    FramePacer unpaced;
    unpaced.rate = 0;
    PacerSchedule(unpaced, kStart);
    EXPECT_EQ(PacerNextStart(unpaced), 0u);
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
