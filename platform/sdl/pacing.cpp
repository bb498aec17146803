// pacing.cpp -- the deadline arithmetic of frame pacing.
#include "platform/sdl/pacing.h"

#include <cstdlib>

namespace {

constexpr uint32_t kDefaultRate = 60;
constexpr uint32_t kMaxRate = 1000;
// What a frame made at the latest start keeps for its making before its deadline (microseconds).
constexpr uint64_t kMakingMargin = 2000;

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

uint64_t PacerStartDelay(FramePacer& pacer) {
    if (pacer.rate == 0) return 0;
    uint64_t period = 1000000u / pacer.rate;
    if (period <= kMakingMargin) return 0;
    // xorshift32, seeded from the timeline's origin: any start will do, as long as it is not 0.
    uint32_t x = pacer.draws ? pacer.draws : (uint32_t)(pacer.origin ^ (pacer.origin >> 32)) | 1u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    pacer.draws = x;
    return x % (period - kMakingMargin);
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
