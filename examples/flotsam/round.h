// round.h -- the rules of one round of Flotsam, apart from drawing and the platform: things fall
// from the top of the screen, the boat under the arrow keys catches the goods for points and is hit
// by the cannonballs, three hits end the round, and the pace rises every ten seconds.
#pragma once

#include <cstdint>

constexpr int kFieldWidth = 640;
constexpr int kBoatWidth = 96;
constexpr int kBoatHeight = 64;
constexpr int kBoatTop = 316;    // the boat's picture, its hull on the water
constexpr int kGunwale = 357;    // what reaches this row over the boat is caught
constexpr int kWaterLine = 372;  // what falls past it into the sea is gone
constexpr int kCatchMargin = 6;  // of the boat's width at each end, which catches nothing
constexpr int kItemSize = 32;
constexpr int kBoatSpeed = 7;  // pixels a step
constexpr int kMaxItems = 32;
constexpr int kStartLives = 3;
constexpr uint32_t kStepsPerLevel = 600;  // ten seconds at sixty steps a second
constexpr int kTopLevel = 9;
constexpr int kBlinkSteps = 48;  // after a hit the boat blinks this long, and no cannonball hits it

enum ItemKind : uint8_t { kCrate = 0, kBarrel = 1, kChest = 2, kCannonball = 3 };

struct Item {
    bool live;
    ItemKind kind;
    int x;      // left edge, pixels
    int y16;    // top edge, sixteenths of a pixel (negative above the screen)
    int speed;  // sixteenths of a pixel a step
};

struct Round {
    int boatX;
    int score;
    int lives;
    uint32_t steps;   // steps played
    uint32_t random;  // the round's own generator: the same seed plays the same round
    int untilSpawn;   // steps until the next thing falls
    int blink;        // steps the boat still blinks after a hit
    Item items[kMaxItems];
};

// What a step did, as bits: each kind of event at most once a step.
enum RoundEvent : unsigned {
    kEventCatch = 1,     // a crate or a barrel caught
    kEventTreasure = 2,  // a chest caught
    kEventHit = 4,       // a cannonball on the boat: a life lost
    kEventSplash = 8,    // something fell into the sea
    kEventOver = 16,     // the last life lost
};

// A new round: the boat in the middle, no score, kStartLives lives, the generator seeded.
void StartRound(Round& round, uint32_t seed);
// One step: the boat moves (left and right together cancel) within the field, everything falls,
// what meets the boat is caught or hits it (a cannonball while the boat blinks falls past it), what
// passes the water line sinks, and now and then a new thing starts above the screen. A round with
// no lives left does not change. Returns the events.
unsigned StepRound(Round& round, bool left, bool right);
// The level, from 1, rising every kStepsPerLevel steps up to kTopLevel.
int RoundLevel(const Round& round);
// The points a kind is worth when caught (0 for the cannonball).
int ItemPoints(ItemKind kind);
// Whether the boat is drawn in this step: while it blinks it is away every other four steps.
inline bool BoatShown(const Round& round) {
    return round.blink <= 0 || (round.blink / 4) % 2 == 0;
}
// The top edge of an item in whole pixels.
inline int ItemTop(const Item& item) {
    return item.y16 >> 4;
}
