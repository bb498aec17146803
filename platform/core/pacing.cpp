// pacing.cpp -- the deadline arithmetic of frame pacing, for every host that paces its frames.
#include "platform/hosts/pacing.h"

#include <cstdlib>

namespace {

constexpr uint32_t kDefaultRate = 60;
constexpr uint32_t kMaxRate = 1000;
// What a frame started at the latest keeps for its making before its deadline, beyond the longest
// making of the recent frames: a quarter of that more, and this (microseconds), for a frame a
// little slower than those and for the caller's sleep waking late.
constexpr uint64_t kMakingMargin = 200;
// The longest making fades by this share a frame, so one slow frame narrows the starts for a
// second or so, not for ever.
constexpr uint64_t kMakingFade = 16;

}  // namespace

uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n) {
    return pacer.origin + (uint64_t)n * 1000000u / pacer.rate;
}

uint64_t PacerSchedule(FramePacer& pacer, uint64_t now) {
    if (pacer.rate == 0) return now;
    if (pacer.begun && now >= pacer.begun) {
        uint64_t took = now - pacer.begun;
        uint64_t faded = pacer.making - pacer.making / kMakingFade;
        pacer.making = took > faded ? took : faded;
    }
    pacer.begun = 0;
    if (!pacer.started) {
        pacer.started = true;
        pacer.origin = now;
        pacer.frames = 0;
        return now;
    }
    uint64_t deadline = PacerDeadline(pacer, pacer.frames + 1);
    uint64_t slack = 1000000u / pacer.rate / 4;
    if (now > deadline + slack) {
        pacer.origin = now;
        pacer.frames = 0;
        return now;
    }
    pacer.frames++;
    // A long run moves its origin up before the count could grow large.
    if (pacer.frames >= 1000000u) {
        pacer.origin = deadline;
        pacer.frames = 0;
    }
    return deadline > now ? deadline : now;
}

void PacerShownAt(FramePacer& pacer, uint64_t when) {
    if (pacer.rate == 0 || !pacer.started) return;
    uint64_t deadline = PacerDeadline(pacer, pacer.frames);
    if (when <= deadline) return;
    if (pacer.begun) pacer.begun += when - deadline;
    pacer.origin = when;
    pacer.frames = 0;
}

uint64_t PacerNextTick(const FramePacer& pacer, uint64_t now) {
    uint64_t period = pacer.rate ? 1000000u / pacer.rate : 0;
    if (pacer.started && pacer.rate) {
        uint64_t deadline = PacerDeadline(pacer, pacer.frames + 1);
        if (deadline > now && deadline <= now + period) return deadline;
    }
    return now + period;
}

uint64_t PacerNextStart(FramePacer& pacer) {
    if (pacer.rate == 0 || !pacer.started) return 0;
    uint64_t period = 1000000u / pacer.rate;
    uint64_t shown = PacerDeadline(pacer, pacer.frames);
    uint64_t kept = pacer.making + pacer.making / 4 + kMakingMargin;
    pacer.begun = shown;
    if (period <= kept) return shown;
    // Steps of the golden ratio's fraction of a turn, from a point taken from the timeline's
    // origin: each start falls in the largest gap the ones before left, so the starts cover their
    // stretch evenly within a second, not only on average as independent draws would (whose
    // clusters and holes would give some minutes twice the sounds of others).
    uint32_t x = pacer.draws ? pacer.draws : (uint32_t)(pacer.origin ^ (pacer.origin >> 32)) | 1u;
    x += 0x9E3779B9u;
    pacer.draws = x ? x : 1u;
    pacer.begun = shown + (uint64_t)x * (period - kept) / 0x100000000u;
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
