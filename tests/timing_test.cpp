// timing_test.cpp -- deadlines and clock-based random numbers on the test host's clock.
#include <gtest/gtest.h>

#include "app/timing.h"
#include "platform/hosts/testing/testhost.h"

namespace {

TEST(TimeRandom, IsTheClockModuloN) {
    for (uint32_t t : {0u, 1u, 99u, 12345u, 1000007u, 0xFFFFFFFFu}) {
        TestSetClock(t);
        EXPECT_EQ(TimeRandom(0), 0u) << t;
        EXPECT_EQ(TimeRandom(1), 0u) << t;
        // Two calls within one millisecond see the same reading.
        EXPECT_EQ(TimeRandom(100), t % 100) << t;
        EXPECT_EQ(TimeRandom(8), t % 8) << t;
        EXPECT_EQ(TimeRandom(0xFFFFFFFFu), t % 0xFFFFFFFFu) << t;
    }
}

TEST(Deadline, PassesWhenTheClockReachesIt) {
    TestSetClock(5000);
    uint32_t deadline = 1;
    uint32_t& back = SetDeadline(deadline, 250);
    EXPECT_EQ(&back, &deadline);
    EXPECT_EQ(deadline, 5250u);
    EXPECT_FALSE(DeadlinePassed(deadline));
    TestAdvanceClock(249);
    EXPECT_FALSE(DeadlinePassed(deadline));
    TestAdvanceClock(1);
    EXPECT_TRUE(DeadlinePassed(deadline));
    TestAdvanceClock(100000);
    EXPECT_TRUE(DeadlinePassed(deadline));

    SetDeadline(deadline, 0);  // no delay: passed at once
    EXPECT_TRUE(DeadlinePassed(deadline));
}

TEST(Deadline, ASumThatWrapsReadsAsPassedAtOnce) {
    TestSetClock(0xFFFFFF00u);
    uint32_t deadline = 0;
    SetDeadline(deadline, 0x200);
    EXPECT_EQ(deadline, 0x100u);
    EXPECT_TRUE(DeadlinePassed(deadline));  // a plain unsigned comparison
    // Once the clock has wrapped as well, it is a deadline like any other again.
    TestSetClock(0x10);
    EXPECT_FALSE(DeadlinePassed(deadline));
    TestSetClock(0x100);
    EXPECT_TRUE(DeadlinePassed(deadline));
}

}  // namespace
