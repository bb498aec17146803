// timing.h -- deadlines and clock-based random numbers on the millisecond clock.
#pragma once

#include <cstdint>

// Sets deadline to delay milliseconds from now (wrapping at 2^32) and returns it.
uint32_t& SetDeadline(uint32_t& deadline, uint32_t delay);
// Whether the clock has reached the deadline; a deadline whose sum wrapped counts as passed at once.
bool DeadlinePassed(uint32_t deadline);
// The clock modulo n (0 for n 0): cheap, and the same for two calls in one millisecond.
uint32_t TimeRandom(uint32_t n);
