// palette.cpp -- the one 256-colour palette shared by the ship, the sea and the text.
#include <cmath>
#include <limits>

#include "assets.h"

namespace {

// Fills a ramp by interpolating evenly through its colour stops.
void FillRamp(Palette& palette, Ramp ramp, const std::vector<Colour>& stops) {
    for (int i = 0; i < ramp.count; ++i) {
        // Spreads the entries so the first and last land exactly on the end stops. With 5 entries
        // and 3 stops, i = 3 gives t = 1.5, halfway between stops 1 and 2. A single entry takes
        // the first stop, avoiding 0 / 0.
        double t = ramp.count == 1 ? 0.0 : double(i) / (ramp.count - 1) * (stops.size() - 1);
        // The last entry has t = stops.size() - 1; holding k one lower keeps stops[k + 1] in range
        // and makes f = 1. At least two stops are needed, or the unsigned subtraction wraps.
        size_t k = std::min(size_t(t), stops.size() - 2);
        double f = t - k;
        const Colour& a = stops[k];
        const Colour& b = stops[k + 1];
        palette[ramp.first + i] = {std::round(a.r + (b.r - a.r) * f), std::round(a.g + (b.g - a.g) * f),
                                   std::round(a.b + (b.b - a.b) * f)};
    }
}

}  // namespace

Palette MakePalette() {
    // Entries that no ramp or single colour sets stay black.
    Palette palette(256, Colour{0, 0, 0});
    FillRamp(palette, kSeaRamp,
             {{4, 16, 42}, {8, 34, 80}, {16, 62, 120}, {34, 100, 160}, {74, 146, 198}, {130, 192, 226}});
    FillRamp(palette, kFoamRamp, {{150, 206, 228}, {205, 232, 242}, {255, 255, 255}});
    FillRamp(palette, kHullRamp,
             {{34, 18, 10}, {80, 44, 20}, {138, 86, 42}, {188, 132, 76}, {226, 182, 124}});
    FillRamp(palette, kDeckRamp, {{112, 78, 44}, {170, 128, 80}, {234, 200, 146}});
    FillRamp(palette, kCanvasRamp, {{96, 90, 80}, {160, 150, 130}, {214, 204, 182}, {252, 248, 232}});
    FillRamp(palette, kRopeRamp, {{20, 15, 10}, {58, 44, 30}, {96, 80, 58}});
    FillRamp(palette, kIronRamp, {{26, 28, 32}, {88, 94, 104}, {150, 160, 170}, {214, 220, 226}});
    FillRamp(palette, kBrassRamp, {{104, 74, 20}, {186, 146, 50}, {255, 228, 130}});
    FillRamp(palette, kFlagRedRamp, {{104, 10, 16}, {168, 28, 30}, {232, 80, 70}});
    palette[kTextRed] = {200, 0, 0};
    FillRamp(palette, kFlagBlueRamp, {{12, 20, 76}, {36, 56, 140}, {86, 116, 200}});
    FillRamp(palette, kTealRamp, {{6, 36, 48}, {14, 70, 84}, {34, 112, 120}, {90, 170, 168}});
    palette[kWhite] = {255, 255, 255};
    return palette;
}

std::vector<int> RampIndexes(const std::vector<Ramp>& ramps) {
    std::vector<int> indexes;
    for (const Ramp& ramp : ramps)
        for (int i = 0; i < ramp.count; ++i) indexes.push_back(ramp.first + i);
    return indexes;
}

// Compares squared RGB distances, which rank the same as true ones without a square root. On a tie
// the earlier candidate wins. The list must not be empty, but c may lie outside 0..255, as the
// sea's dithering can push it.
int NearestIndex(const Palette& palette, const std::vector<int>& candidates, Colour c) {
    int best = candidates.front();
    double bestDistance = std::numeric_limits<double>::max();
    for (int index : candidates) {
        const Colour& p = palette[index];
        double d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
        if (d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    }
    return best;
}

double LatticeValue(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative coordinates are fine and equal inputs repeat the same
    // value, which tiling relies on.
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    // Multiplying carries bits only upwards; these shifts bring the high ones back down.
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the low 24 bits; both 0 and 1 can occur.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}
