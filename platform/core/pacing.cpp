// pacing.cpp -- the deadline arithmetic of frame pacing, for every host that paces its frames.
#include "platform/support/pacing.h"

#include <cstdlib>

namespace {

constexpr uint32_t kDefaultRate = 60;
constexpr uint32_t kMaxRate = 1000;
// The timeline runs this many periods in the time the rate gives for a thousand.
constexpr uint64_t kDriftPerThousand = 1010;
// What a frame keeps for its making before its deadline beyond the longest making of the recent
// frames: a quarter of that more, and this (microseconds), for a frame a little slower than those
// and for the caller's sleep waking late.
constexpr uint64_t kMakingMargin = 200;
// A frame later than this many periods past its deadline was not missed but held up (a pause, a
// box): the timeline starts again from it instead of keeping its phase.
constexpr uint32_t kMissedPeriods = 2;

// Notes a time; a window holds a second of frames at the pacer's rate.
void Note(RecentLongest& longest, uint64_t took, uint32_t window) {
    if (++longest.count > window) {
        longest.previous = longest.current;
        longest.current = 0;
        longest.count = 1;
    }
    if (took > longest.current) longest.current = took;
}

// The show's cost taken before the deadline: at most half a period, so that a present that waits
// for a display of its own (vsync) cannot push the frames' making off the period.
uint64_t Lead(const FramePacer& pacer) {
    uint64_t half = PacerPeriod(pacer) / 2;
    uint64_t present = pacer.present.Value();
    return present < half ? present : half;
}

void Restart(FramePacer& pacer, uint64_t now) {
    pacer.origin = now;
    pacer.frames = 0;
}

}  // namespace

uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n) {
    if (pacer.rate == 0) return pacer.origin;
    return pacer.origin + (uint64_t)n * 1000000000u / ((uint64_t)pacer.rate * kDriftPerThousand);
}

uint64_t PacerPeriod(const FramePacer& pacer) {
    return pacer.rate ? 1000000000u / ((uint64_t)pacer.rate * kDriftPerThousand) : 0;
}

uint64_t PacerSchedule(FramePacer& pacer, uint64_t now) {
    if (pacer.rate == 0) return now;
    uint64_t begun = pacer.begun;
    pacer.begun = 0;
    pacer.shownDone = 0;
    if (!pacer.started) {
        pacer.started = true;
        Restart(pacer, now);
        pacer.showAt = now;
        return now;
    }
    uint64_t lead = Lead(pacer);
    uint32_t n = pacer.frames + 1;
    // A frame a little late (a quarter period at most) is shown at once, on the same timeline: that
    // costs no frame, where waiting would cost a whole one.
    bool little = PacerDeadline(pacer, n) + PacerPeriod(pacer) / 4 >= now + lead;
    while (!little && PacerDeadline(pacer, n) < now + lead && n <= pacer.frames + kMissedPeriods) n++;
    if (!little && PacerDeadline(pacer, n) < now + lead) {
        // Held up, not slow: the time since the start was no frame's making.
        Restart(pacer, now + lead);
        n = 0;
    } else if (begun && now >= begun) {
        Note(pacer.making, now - begun, pacer.rate);
    }
    pacer.frames = n;
    uint64_t deadline = PacerDeadline(pacer, n);
    // A long run moves its origin up before the count could grow large.
    if (pacer.frames >= 1000000u) Restart(pacer, deadline);
    pacer.showAt = deadline - lead > now ? deadline - lead : now;
    return pacer.showAt;
}

void PacerPresented(FramePacer& pacer, uint64_t now) {
    if (pacer.rate == 0 || !pacer.started) return;
    if (now >= pacer.showAt) Note(pacer.present, now - pacer.showAt, pacer.rate);
    pacer.shownDone = now;
}

void PacerShownAt(FramePacer& pacer, uint64_t when) {
    if (pacer.rate == 0 || !pacer.started) return;
    uint64_t deadline = PacerDeadline(pacer, pacer.frames);
    if (when <= deadline) return;
    if (pacer.begun) pacer.begun += when - deadline;
    Restart(pacer, when);
}

uint64_t PacerNextTick(const FramePacer& pacer, uint64_t now) {
    uint64_t period = PacerPeriod(pacer);
    if (pacer.started && pacer.rate) {
        uint64_t deadline = PacerDeadline(pacer, pacer.frames + 1);
        if (deadline > now && deadline <= now + period) return deadline;
    }
    return now + period;
}

uint64_t PacerNextStart(FramePacer& pacer) {
    if (pacer.rate == 0 || !pacer.started) return 0;
    uint64_t deadline = PacerDeadline(pacer, pacer.frames + 1);
    uint64_t making = pacer.making.Value();
    uint64_t kept = making + making / 4 + kMakingMargin + Lead(pacer);
    uint64_t start = deadline > kept ? deadline - kept : 0;
    uint64_t earliest = pacer.shownDone ? pacer.shownDone : pacer.showAt;
    pacer.begun = start > earliest ? start : earliest;
    return pacer.begun;
}

uint32_t PacerRateFromText(const char* text, bool* ok) {
    *ok = true;
    if (!text || !*text) return kDefaultRate;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > (long)kMaxRate) {
        *ok = false;
        return kDefaultRate;
    }
    return (uint32_t)value;
}
