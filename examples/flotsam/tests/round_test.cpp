// round_test.cpp -- Flotsam's rules: the boat, catches and hits, the end of a round, the rising pace.
#include <gtest/gtest.h>

#include <algorithm>

#include <utility>
#include <vector>

#include "examples/flotsam/round.h"

namespace {

// A round with one item of the kind given, its bottom `above` pixels over the gunwale, falling a
// pixel a step, with its middle at `middle`; nothing else falls before it lands.
Round RoundWithItem(ItemKind kind, int middle, int above, int speed = 16) {
    Round round;
    StartRound(round, 1);
    round.untilSpawn = 1000;
    round.items[0] = Item{true, kind, middle - kItemSize / 2, (kGunwale - above - kItemSize) * 16, speed};
    return round;
}

unsigned StepTimes(Round& round, int steps, bool left = false, bool right = false) {
    unsigned events = 0;
    for (int i = 0; i < steps; i++) events |= StepRound(round, left, right);
    return events;
}

TEST(FlotsamRoundTest, TheBoatMovesWithTheKeysAndStaysOnTheField) {
    struct Case {
        const char* name;
        int from;
        bool left, right;
        int steps, to;
    } cases[] = {
        {"right", 272, false, true, 3, 272 + 3 * kBoatSpeed},
        {"left", 272, true, false, 2, 272 - 2 * kBoatSpeed},
        {"both cancel", 272, true, true, 5, 272},
        {"stops at the left edge", 10, true, false, 4, 0},
        {"stops at the right edge", kFieldWidth - kBoatWidth - 3, false, true, 4, kFieldWidth - kBoatWidth},
    };
    for (const Case& c : cases) {
        Round round;
        StartRound(round, 1);
        round.boatX = c.from;
        StepTimes(round, c.steps, c.left, c.right);
        EXPECT_EQ(round.boatX, c.to) << c.name;
    }
}

TEST(FlotsamRoundTest, WhatReachesTheBoatIsCaughtForItsPointsOrHitsIt) {
    struct Case {
        ItemKind kind;
        unsigned event;
        int score, lives;
    } cases[] = {
        {kCrate, kEventCatch, 10, kStartLives},
        {kBarrel, kEventCatch, 25, kStartLives},
        {kChest, kEventTreasure, 100, kStartLives},
        {kCannonball, kEventHit, 0, kStartLives - 1},
    };
    for (const Case& c : cases) {
        Round round = RoundWithItem(c.kind, 320, 3);
        EXPECT_EQ(StepTimes(round, 2), 0u) << c.kind << ": not yet at the gunwale";
        EXPECT_EQ(StepRound(round, false, false), c.event) << c.kind;
        EXPECT_FALSE(round.items[0].live) << c.kind;
        EXPECT_EQ(round.score, c.score) << c.kind;
        EXPECT_EQ(round.lives, c.lives) << c.kind;
    }
}

TEST(FlotsamRoundTest, OnlyTheBoatsMiddleCatchesAndTheRestSinks) {
    // The boat spans 272 to 367; its ends, kCatchMargin wide, catch nothing.
    struct Case {
        int middle;
        bool caught;
    } cases[] = {{272 + kCatchMargin, true},
                 {367 - kCatchMargin, true},
                 {272 + kCatchMargin - 1, false},
                 {368 - kCatchMargin, false},
                 {100, false}};
    for (const Case& c : cases) {
        Round round = RoundWithItem(kCrate, c.middle, 3);
        unsigned events = StepTimes(round, 3);
        EXPECT_EQ(round.score > 0, c.caught) << c.middle;
        if (c.caught) continue;
        EXPECT_TRUE(round.items[0].live) << c.middle << ": goes on falling past the boat";
        events = StepTimes(round, kWaterLine - kGunwale + kItemSize);
        EXPECT_EQ(events, (unsigned)kEventSplash) << c.middle;
        EXPECT_FALSE(round.items[0].live) << c.middle;
    }
}

TEST(FlotsamRoundTest, AFastFallCannotSkipTheGunwale) {
    // 40 pixels a step: the bottom goes from 20 above the gunwale to 20 below it in one step.
    Round round = RoundWithItem(kCannonball, 320, 20, 40 * 16);
    EXPECT_EQ(StepRound(round, false, false), (unsigned)kEventHit);
}

TEST(FlotsamRoundTest, AfterAHitTheBoatBlinksAndNoCannonballHitsItUntilItStops) {
    Round round = RoundWithItem(kCannonball, 320, 1);
    ASSERT_EQ(StepRound(round, false, false), (unsigned)kEventHit);
    EXPECT_EQ(round.blink, kBlinkSteps);
    // A second cannonball meets the boat while it blinks: it falls past into the sea.
    round.items[1] = Item{true, kCannonball, 320 - kItemSize / 2, (kGunwale - 3 - kItemSize) * 16, 16};
    int hidden = 0;
    unsigned events = 0;
    for (int s = 0; s < kBlinkSteps; s++) {
        events |= StepRound(round, false, false);
        hidden += !BoatShown(round);
    }
    EXPECT_EQ(events & kEventHit, 0u);
    EXPECT_EQ(round.lives, kStartLives - 1);
    EXPECT_EQ(hidden, kBlinkSteps / 2) << "away four steps in every eight";
    EXPECT_TRUE(BoatShown(round));
    // Once it has stopped blinking, the next one hits.
    round.items[2] = Item{true, kCannonball, 320 - kItemSize / 2, (kGunwale - 1 - kItemSize) * 16, 16};
    EXPECT_EQ(StepRound(round, false, false) & kEventHit, (unsigned)kEventHit);
    EXPECT_EQ(round.lives, kStartLives - 2);
}

TEST(FlotsamRoundTest, TheThirdHitEndsTheRoundAndAnEndedRoundStandsStill) {
    Round round = RoundWithItem(kCannonball, 320, 1);
    round.lives = 1;
    round.score = 70;
    EXPECT_EQ(StepRound(round, false, false), (unsigned)(kEventHit | kEventOver));
    EXPECT_EQ(round.lives, 0);
    Round after = round;
    EXPECT_EQ(StepTimes(round, 50, false, true), 0u);
    EXPECT_EQ(round.boatX, after.boatX);
    EXPECT_EQ(round.steps, after.steps);
    EXPECT_EQ(round.score, 70);
}

// What falls in steps from..to of a long round: how many things, how fast at most, and how many of
// them cannonballs.
struct Fallen {
    int count = 0, fastest = 0, cannonballs = 0;
};
Fallen FallsBetween(uint32_t seed, uint32_t from, uint32_t to) {
    Round round;
    StartRound(round, seed);
    round.lives = 1 << 20;  // hits do not end this one
    Fallen fallen;
    for (uint32_t s = 0; s < to; s++) {
        StepRound(round, false, false);
        for (int i = 0; i < kMaxItems; i++) {
            const Item& item = round.items[i];
            bool fresh = item.live && item.y16 == -kItemSize * 16;
            if (fresh && s >= from) {
                fallen.count++;
                fallen.fastest = std::max(fallen.fastest, item.speed);
                fallen.cannonballs += item.kind == kCannonball;
            }
        }
    }
    return fallen;
}

TEST(FlotsamRoundTest, ThePaceRisesEveryTenSecondsUpToTheTopLevel) {
    Round round;
    StartRound(round, 5);
    for (auto [steps, level] :
         {std::pair<uint32_t, int>{0, 1}, {599, 1}, {600, 2}, {1800, 4}, {4800, 9}, {90000, 9}}) {
        round.steps = steps;
        EXPECT_EQ(RoundLevel(round), level) << steps;
    }
    // The first ten seconds beside ten seconds at the top level: more things, faster, more of them
    // cannonballs.
    Fallen early = FallsBetween(9, 0, 600), late = FallsBetween(9, 5400, 6000);
    EXPECT_GE(late.count, 3 * early.count) << early.count << " then " << late.count;
    EXPECT_GE(late.fastest, early.fastest + 4 * 16) << "sixteenths of a pixel a step";
    EXPECT_GT(late.cannonballs * early.count, 2 * early.cannonballs * late.count);
}

TEST(FlotsamRoundTest, TheSeedDecidesTheRound) {
    auto play = [](uint32_t seed) {
        Round round;
        StartRound(round, seed);
        StepTimes(round, 400);
        std::vector<int> xs;
        for (const Item& item : round.items)
            if (item.live) xs.push_back(item.x * 4 + item.kind);
        return xs;
    };
    EXPECT_EQ(play(77), play(77));
    EXPECT_NE(play(77), play(78));
    EXPECT_FALSE(play(0).empty()) << "a zero seed still plays";
}

}  // namespace
