// pacing.cpp -- the deadline arithmetic of frame pacing, for every host that paces its frames.
#include "platform/hosts/pacing.h"

#include <cstdlib>

namespace {

constexpr uint32_t kDefaultRate = 60;
constexpr uint32_t kMaxRate = 1000;
// What a frame started at the latest keeps for its making before its deadline (microseconds): the
// scene, the expansion and the renderer's copy; a quarter period more is allowed before the frame
// counts as late. No longer than a sound's cue (3 ms of every 100), so every phase still meets one.
constexpr uint64_t kMakingMargin = 2500;

}  // namespace

uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n) {
    return pacer.origin + (uint64_t)n * 1000000u / pacer.rate;
}

uint64_t PacerSchedule(FramePacer& pacer, uint64_t now) {
    if (pacer.rate == 0) return now;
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
    if (period <= kMakingMargin) return shown;
    // xorshift32, seeded from the timeline's origin: any start will do, as long as it is not 0.
    uint32_t x = pacer.draws ? pacer.draws : (uint32_t)(pacer.origin ^ (pacer.origin >> 32)) | 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    pacer.draws = x;
    return shown + x % (period - kMakingMargin);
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
