// pacing.h -- when to show the next frame: presents paced to a fixed rate against a deadline, so
// the scene keeps its speed whatever the display's refresh. Pure arithmetic on a clock in
// microseconds that the caller reads, so it can be tested on a fake clock.
#pragma once

#include <cstdint>

struct FramePacer {
    uint32_t rate = 60;   // frames a second; 0 shows every frame at once
    uint32_t frames = 0;  // frames shown since origin
    uint64_t origin = 0;  // when the current run of on-time frames began (microseconds)
    bool started = false;
};

// The deadline of frame number n after the origin: origin + n * 1e6 / rate, computed whole so
// that rounding never accumulates.
uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n);

// A frame is ready at now: returns the time to show it (now or later). A frame later than a
// quarter period past its deadline starts the timeline again from now, so that one slow frame is
// not followed by a burst of quick ones.
uint64_t PacerSchedule(FramePacer& pacer, uint64_t now);

// When an idle pass that showed nothing should next run: the next deadline, or one period from
// now when there is none to keep.
uint64_t PacerNextTick(const FramePacer& pacer, uint64_t now);

// SEAGAME_REFRESH's value: a whole number from 0 to 1000, else the default of 60 (ok false).
uint32_t PacerRateFromText(const char* text, bool* ok);
