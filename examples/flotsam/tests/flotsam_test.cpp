// flotsam_test.cpp -- Flotsam's rules, and the whole game on the test host.
#include <gtest/gtest.h>

#include "examples/flotsam/round.h"

TEST(RoundTest, Starts) {
    Round round;
    StartRound(round, 1);
    EXPECT_EQ(round.lives, kStartLives);
}
