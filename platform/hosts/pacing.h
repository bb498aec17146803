// pacing.h -- when to show the next frame: presents paced to a fixed rate against a deadline, so
// the scene keeps its speed whatever the display's refresh. One rule for every host that paces its
// frames (the SDL and web hosts); the core implements it (platform/core/pacing.cpp). Pure
// arithmetic on a clock in microseconds that the caller reads, so it can be tested on a fake clock.
#pragma once

#include <cstdint>

struct FramePacer {
    uint32_t rate = 60;   // frames a second; 0 shows every frame at once
    uint32_t frames = 0;  // frames shown since origin
    uint64_t origin = 0;  // when the current run of on-time frames began (microseconds)
    bool started = false;
    uint32_t draws = 0;   // where the last start fell, as a fraction of 2^32; 0 until the first
    uint64_t begun = 0;   // when the frame being made was to start; 0 when that is not known
    uint64_t making = 0;  // the longest time a recent frame took from its start to ready, fading
};

// The deadline of frame number n after the origin: origin + n * 1e6 / rate, computed whole so
// that rounding never accumulates.
uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n);

// A frame is ready at now: returns the time to show it (now or later). A frame later than a
// quarter period past its deadline starts the timeline again from now, so that one slow frame is
// not followed by a burst of quick ones. Also notes how long the frame took since its start.
uint64_t PacerSchedule(FramePacer& pacer, uint64_t now);

// The frame last scheduled was shown at when, on a display that shows frames only at times of its
// own (a browser's animation frames): a frame shown later than its deadline moves the timeline
// there, and the next start with it, so that the timeline keeps the display's times.
void PacerShownAt(FramePacer& pacer, uint64_t when);

// When an idle pass that showed nothing should next run: the next deadline, or one period from
// now when there is none to keep.
uint64_t PacerNextTick(const FramePacer& pacer, uint64_t now);

// When to start making the next frame: the last frame's scheduled time plus a draw, new for every
// frame, over the part of the period that the frames' making leaves (the caller starts at once if
// that time has gone by). A real display's vertical blank keeps its own time, so the moments a
// program reads its millisecond clock drift across every phase of the clock; a timeline made from
// that same clock would have the scene read it at the same few phases, frame after frame, and the
// scene's clock-based random sound effects would then never come in most runs. Frames are still
// shown on the timeline: only when each is made moves. The draw leaves before the next deadline
// the longest time the recent frames took, with a little more: as little as that costs, every
// phase of the clock is read but that short stretch before each deadline, and a frame that takes
// most of the period to make (at once when that is all of it) is still ready in time. 0 when
// unpaced or before the first frame.
uint64_t PacerNextStart(FramePacer& pacer);

// SEAGAME_REFRESH's value: a whole number from 0 to 1000, else the default of 60 (ok false).
uint32_t PacerRateFromText(const char* text, bool* ok);
