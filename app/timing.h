// timing.h -- deadlines and clock-based random numbers on the millisecond clock.
#pragma once

#include <cstdint>

uint32_t& SetDeadline(uint32_t& deadline, uint32_t delay);
bool DeadlinePassed(uint32_t deadline);
uint32_t TimeRandom(uint32_t n);
