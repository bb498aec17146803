// pacing.h -- when to make and when to show the next frame: presents paced to a fixed rate against
// a deadline, so the scene keeps its speed whatever the display's refresh, and each frame made a
// measured margin before its deadline, so that what it shows is as fresh as it can be. One rule for
// every host that paces its frames (the SDL and web hosts); the core implements it
// (platform/core/pacing.cpp). Pure arithmetic on a clock in microseconds that the caller reads, so
// it can be tested on a fake clock.
#pragma once

#include <cstdint>

// The longest of the times noted over the last one to two windows of frames: a slow frame counts
// for a second or two, then is forgotten.
struct RecentLongest {
    uint64_t current = 0;   // the longest in the window being filled
    uint64_t previous = 0;  // the longest in the window before it
    uint32_t count = 0;     // times noted in the current window
    uint64_t Value() const { return current > previous ? current : previous; }
};

struct FramePacer {
    uint32_t rate = 60;   // frames a second; 0 shows every frame at once
    uint32_t frames = 0;  // frames shown since origin
    uint64_t origin = 0;  // when the current run of on-time frames began (microseconds)
    bool started = false;
    uint64_t begun = 0;      // when the frame being made was to start; 0 when that is not known
    RecentLongest making;    // how long recent frames took from their start to ready
    RecentLongest present;   // how long recent shows took from their time to done
    uint64_t showAt = 0;     // when the last frame scheduled was to be shown
    uint64_t shownDone = 0;  // when the caller last said a show was done; 0 when it does not say
};

// The deadline of frame number n after the origin. The period is a hundredth shorter than the
// rate's (1e6 / 60.6 us at 60; the scene's frame-rate report still reads 60): a real display's
// refresh drifts against the millisecond clock, and so must the timeline, or frames made at a fixed
// margin before their deadlines would read that clock at the same few phases for ever (six every
// 100 ms at 60), and the scene's clock-based sound cues would never come in some runs. A hundredth
// carries the readings across a cue's 3 ms in a third of a second, so the cues come every second
// or two, each a different sound, rather than in bursts a quarter of a minute apart in which the
// same sound is still playing. Computed whole from n, so that rounding never accumulates.
uint64_t PacerDeadline(const FramePacer& pacer, uint32_t n);

// The period between deadlines, in whole microseconds (0 when unpaced).
uint64_t PacerPeriod(const FramePacer& pacer);

// A frame is ready at now: returns the time to show it (now or later), the recent show's cost before
// its deadline, so that the picture is there at the deadline. A frame at most a quarter period late
// is shown at once; one later misses its deadline and is shown at the next one; either way the
// timeline keeps its phase. One later than two periods (after a pause, a box, the title) starts the
// timeline again from now. Also notes how long the frame took since its
// start, unless it was held up like that.
uint64_t PacerSchedule(FramePacer& pacer, uint64_t now);

// The show of the frame last scheduled was done at now: notes what showing costs, for the margin,
// and that the next frame cannot start before now.
void PacerPresented(FramePacer& pacer, uint64_t now);

// The frame last scheduled was shown at when, on a display that shows frames only at times of its
// own (a browser's animation frames): a frame shown later than its deadline moves the timeline
// there, and the next start with it, so that the timeline keeps the display's times.
void PacerShownAt(FramePacer& pacer, uint64_t when);

// When an idle pass that showed nothing should next run: the next deadline, or one period from
// now when there is none to keep.
uint64_t PacerNextTick(const FramePacer& pacer, uint64_t now);

// When to read the input and start making the next frame: the next deadline less a margin of the
// longest making of the recent frames (a quarter more and 0.2 ms, for a frame a little slower than
// those and a sleep that wakes late) and the longest recent show; never before the last show was
// done (the caller starts at once if that time has gone by). 0 when unpaced or before the first frame.
uint64_t PacerNextStart(FramePacer& pacer);

// SEAGAME_REFRESH's value: a whole number from 0 to 1000, else the default of 60 (ok false).
uint32_t PacerRateFromText(const char* text, bool* ok);
