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
    uint32_t draws = 0;  // the state of the start delays' generator; 0 until the first is drawn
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

// When to start making the next frame: the last frame's scheduled time plus a draw from 0 to a
// little under one period, new for every frame (the caller starts at once if that time has gone
// by). A real display's vertical blank keeps its own time, so the moments a program reads its
// millisecond clock drift across every phase of the clock; a timeline made from that same clock
// would have the scene read it at the same few phases, frame after frame, and the scene's
// clock-based random sound effects would then never come in most runs. Frames are still shown on
// the timeline: only when each is made moves, and one started at the latest still has a margin
// before its deadline. 0 when unpaced or before the first frame.
uint64_t PacerNextStart(FramePacer& pacer);

// SEAGAME_REFRESH's value: a whole number from 0 to 1000, else the default of 60 (ok false).
uint32_t PacerRateFromText(const char* text, bool* ok);
