// timing.cpp -- deadlines and clock-based random numbers, each reading timeGetTime afresh.
#include "app/timing.h"

#include "platform/platform.h"

uint32_t& SetDeadline(uint32_t& deadline, uint32_t delay) {
    deadline = timeGetTime() + delay;  // wraps at 2^32 like the clock
    return deadline;
}

// A plain unsigned comparison: a deadline whose sum wrapped reads as passed at once.
bool DeadlinePassed(uint32_t deadline) {
    return timeGetTime() >= deadline;
}

// Not a generator: two calls within one millisecond see the same reading.
uint32_t TimeRandom(uint32_t n) {
    if (n == 0) return 0;
    return timeGetTime() % n;
}
