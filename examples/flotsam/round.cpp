// round.cpp -- the rules of one round: the boat, what falls, catches, hits and the rising pace.
#include "round.h"

#include <algorithm>

namespace {

uint32_t NextRandom(Round& round) {
    uint32_t x = round.random;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    round.random = x;
    return x;
}

// Steps between two things falling: fewer at each level.
int SpawnInterval(int level) {
    return std::max(10, 42 - 4 * (level - 1));
}

// The kind of a new thing: more cannonballs at each level, a chest now and then.
ItemKind ChooseKind(int level, uint32_t roll) {
    int percent = (int)(roll % 100);
    int cannon = 14 + 4 * level;
    if (percent < cannon) return kCannonball;
    if (percent < cannon + 6) return kChest;
    if (percent < cannon + 30) return kBarrel;
    return kCrate;
}

void Spawn(Round& round) {
    Item* slot = std::find_if(round.items, round.items + kMaxItems, [](const Item& i) { return !i.live; });
    if (slot == round.items + kMaxItems) return;
    int level = RoundLevel(round);
    slot->live = true;
    slot->x = (int)(NextRandom(round) % (uint32_t)(kFieldWidth - kItemSize + 1));
    slot->y16 = -kItemSize * 16;
    slot->kind = ChooseKind(level, NextRandom(round));
    slot->speed = 32 + 8 * level + (int)(NextRandom(round) % 16);
}

// Whether the item's middle is over the part of the boat that catches.
bool OverBoat(const Round& round, const Item& item) {
    int middle = item.x + kItemSize / 2;
    return middle >= round.boatX + kCatchMargin && middle < round.boatX + kBoatWidth - kCatchMargin;
}

}  // namespace

void StartRound(Round& round, uint32_t seed) {
    round = Round{};
    round.boatX = (kFieldWidth - kBoatWidth) / 2;
    round.lives = kStartLives;
    round.random = seed ? seed : 0x9E3779B9u;
    round.untilSpawn = 30;
}

int RoundLevel(const Round& round) {
    return (int)std::min<uint32_t>(kTopLevel, 1 + round.steps / kStepsPerLevel);
}

int ItemPoints(ItemKind kind) {
    switch (kind) {
        case kCrate:
            return 10;
        case kBarrel:
            return 25;
        case kChest:
            return 100;
        case kCannonball:
            break;
    }
    return 0;
}

unsigned StepRound(Round& round, bool left, bool right) {
    if (round.lives <= 0) return 0;
    unsigned events = 0;
    if (left && !right) round.boatX = std::max(0, round.boatX - kBoatSpeed);
    if (right && !left) round.boatX = std::min(kFieldWidth - kBoatWidth, round.boatX + kBoatSpeed);

    bool blinking = round.blink > 0;
    if (blinking) round.blink -= 1;
    for (Item& item : round.items) {
        if (!item.live) continue;
        int oldBottom = ItemTop(item) + kItemSize;
        item.y16 += item.speed;
        int bottom = ItemTop(item) + kItemSize;
        // Caught in the step its bottom crosses the gunwale, so that a fast fall cannot skip it.
        bool meets = oldBottom < kGunwale && bottom >= kGunwale && OverBoat(round, item);
        if (meets && item.kind == kCannonball && blinking) meets = false;
        if (meets) {
            item.live = false;
            if (item.kind == kCannonball) {
                round.lives -= 1;
                round.blink = kBlinkSteps;
                events |= kEventHit;
            } else {
                round.score += ItemPoints(item.kind);
                events |= item.kind == kChest ? kEventTreasure : kEventCatch;
            }
        } else if (ItemTop(item) >= kWaterLine) {
            item.live = false;
            events |= kEventSplash;
        }
    }
    if (round.lives <= 0) {
        round.lives = 0;
        return events | kEventOver;
    }

    round.steps += 1;
    if (--round.untilSpawn <= 0) {
        Spawn(round);
        round.untilSpawn = SpawnInterval(RoundLevel(round));
    }
    return events;
}
