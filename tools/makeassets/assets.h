// assets.h -- the pieces of the default-asset generator: palette, ship, sea, sounds and their writers.
#pragma once

#include <cstdint>
#include <string>
#include <functional>
#include <vector>

// A colour in 0..255 per channel, kept in doubles while pictures are being mixed.
struct Colour {
    double r, g, b;
};

// A run of related palette entries, dark to light.
struct Ramp {
    int first;
    int count;
};

// The shared palette's layout. Index 0 is black, the ship's transparent key. Index 255 is white
// and no picture uses it: a display palette made without DDPCAPS_ALLOW256 shows its first and
// last entries as black and white whatever the file says, so the pictures keep off both.
constexpr Ramp kSeaRamp{1, 96};       // deep ocean to light surface blue
constexpr Ramp kFoamRamp{97, 16};     // pale cyan to white
constexpr Ramp kHullRamp{113, 24};    // dark tarred wood to sunlit planking
constexpr Ramp kDeckRamp{137, 16};    // deck planks
constexpr Ramp kCanvasRamp{153, 24};  // sail shadow to sunlit canvas
constexpr Ramp kRopeRamp{177, 8};     // rope, pitch and dark lines
constexpr Ramp kIronRamp{185, 16};    // iron, glass and greys
constexpr Ramp kBrassRamp{201, 8};    // brass fittings
constexpr Ramp kFlagRedRamp{209, 6};  // the pennant's red
constexpr int kTextRed = 215;         // exactly (200, 0, 0): the text colour
constexpr Ramp kFlagBlueRamp{216, 6};
constexpr Ramp kTealRamp{222, 33};  // green-tinted water for troughs and shallows
constexpr int kWhite = 255;

using Palette = std::vector<Colour>;  // 256 entries, whole numbers

Palette MakePalette();

// The palette indexes of some ramps, for searching the nearest colour among them only.
std::vector<int> RampIndexes(const std::vector<Ramp>& ramps);
int NearestIndex(const Palette& palette, const std::vector<int>& candidates, Colour colour);

// An 8-bit picture, top row first, no padding.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

Picture MakeShip(const Palette& palette);
Picture MakeSea(const Palette& palette);

// A square picture with transparency, top row first, 4 bytes a pixel: red, green, blue, alpha.
struct Icon {
    int size = 0;
    std::vector<uint8_t> rgba;
};

// An icon on the rounded tile every game's icon has, size by size pixels: colourAt gives the
// colour at each point of the square (several points a pixel, averaged); outside the tile's rounded
// corners it stays transparent, and its edge is soft.
Icon TileIcon(int size, const std::function<Colour(double x, double y)>& colourAt);

// The program's icon, size by size pixels, drawn from the ship.
Icon MakeIcon(const Picture& ship, const Palette& palette, int size);

// A sound effect: samples in -1..1, channels interleaved, before conversion to its file format.
struct Sound {
    std::string fileName;
    int rate;
    int channels;
    int bits;  // 8 (unsigned) or 16 (signed)
    std::vector<double> samples;
};

std::vector<Sound> MakeSounds();

// Writers; each returns false when the file could not be written completely.
bool WriteBmp(const std::string& path, const Picture& picture, const Palette& palette);
bool WriteWav(const std::string& path, const Sound& sound);
bool WriteText(const std::string& path, const std::string& text);
bool WritePng(const std::string& path, const Icon& icon);
bool WriteIconBmp(const std::string& path, const Icon& icon);  // 32 bits a pixel, with alpha

// A small fixed-seed generator so that every run makes the same bytes.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    double Unit() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }  // 0 <= u < 1
    double Signed() { return Unit() * 2.0 - 1.0; }                         // -1 <= s < 1

private:
    uint64_t state_;
};

// Hash of a lattice point, 0..1: the same point always gives the same value.
double LatticeValue(int x, int y, uint32_t seed);
