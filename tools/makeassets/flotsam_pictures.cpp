// flotsam_pictures.cpp -- Flotsam's sky and sea, its boat and the four things that fall.
#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "flotsam.h"
#include "noise.h"

namespace {

constexpr int kSkyWidth = 640;
constexpr int kSkyHeight = 480;
constexpr double kPi = 3.141592653589793;

// A 4 by 4 ordered dither in -0.5..0.5, so that the sky's gradient shows no bands.
double Dither(int x, int y) {
    static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kMatrix[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
}

// Cloud cover at a sky pixel, 0..1: soft puffs whose noise repeats across the picture's width.
double Cloud(int x, int y) {
    double band = std::exp(-std::pow((y - 120.0) / 70.0, 2));
    double n = PeriodicFbm(x, y, kSkyWidth, kSkyHeight, 5, 8, 4, 71);
    return std::clamp((n - 0.55) * 4.0 * band, 0.0, 1.0);
}

}  // namespace

Picture MakeFlotsamSky(const Palette& palette) {
    Picture sky{kSkyWidth, kSkyHeight, std::vector<uint8_t>(size_t(kSkyWidth) * kSkyHeight)};
    const std::vector<int> air = RampIndexes({kSeaRamp, kFoamRamp});
    const std::vector<int> water = RampIndexes({kSeaRamp, kTealRamp, kFoamRamp});
    for (int y = 0; y < kSkyHeight; ++y) {
        for (int x = 0; x < kSkyWidth; ++x) {
            Colour c;
            if (y < kFlotsamHorizon) {
                double t = double(y) / kFlotsamHorizon + Dither(x, y) * 0.05;
                c = Mix(RampColour(palette, kSeaRamp, 0.62), RampColour(palette, kFoamRamp, 0.25), t);
                c = Mix(c, RampColour(palette, kFoamRamp, 0.8), Cloud(x, y));
                sky.pixels[size_t(y) * kSkyWidth + x] = uint8_t(NearestIndex(palette, air, c));
                continue;
            }
            // The sea: darker towards the viewer, with crests that repeat a whole number of times across.
            double depth = double(y - kFlotsamHorizon) / (kSkyHeight - kFlotsamHorizon);
            double crest = std::sin(2 * kPi * (5.0 * x / kSkyWidth + depth * 9.0)) +
                           0.6 * std::sin(2 * kPi * (-9.0 * x / kSkyWidth + depth * 15.0 + 0.3));
            c = Mix(RampColour(palette, kSeaRamp, 0.55), RampColour(palette, kSeaRamp, 0.2), depth);
            c = Mix(c, RampColour(palette, kTealRamp, 0.7),
                    std::clamp(crest * 0.25 + Dither(x, y) * 0.2, 0.0, 1.0));
            if (crest > 1.35) c = RampColour(palette, kFoamRamp, 0.4);
            sky.pixels[size_t(y) * kSkyWidth + x] = uint8_t(NearestIndex(palette, water, c));
        }
    }
    return sky;
}

Picture MakeFlotsamBoat(const Palette& palette) {
    Canvas canvas(96, 64);
    const Colour edge = RampColour(palette, kSeaRamp, 0.6);
    // The mast and the sail, lit from the left.
    canvas.Line(48, 4, 48, 44, 3, RampColour(palette, kRopeRamp, 0.5));
    canvas.Fill(50, 6, 84, 40, [&](double x, double y, Colour& c) {
        if (x - 50 > (y - 6) * 0.95) return false;
        c = RampColour(palette, kCanvasRamp, 0.95 - 0.4 * (x - 50) / 34);
        return true;
    });
    canvas.Fill(38, 4, 48, 12, [&](double x, double y, Colour& c) {
        if (x < 48 - (12 - y) * 1.2) return false;
        c = RampColour(palette, kFlagRedRamp, 0.6);
        return true;
    });
    // The hull: a curved bottom under a straight gunwale, planks in bands.
    canvas.Fill(2, 40, 94, 62, [&](double x, double y, Colour& c) {
        double u = (x - 48) / 46;
        if (y > 60 - 16 * u * u * u * u) return false;
        double plank = std::fmod(y - 40, 5.5) < 1.0 ? 0.15 : 0.55 - 0.25 * u;
        c = RampColour(palette, kHullRamp, plank);
        return true;
    });
    canvas.Line(2, 41, 94, 41, 2.5, RampColour(palette, kDeckRamp, 0.9));
    return canvas.Resolve(palette, RampIndexes({kHullRamp, kDeckRamp, kCanvasRamp, kRopeRamp, kFlagRedRamp}),
                          edge);
}

Picture MakeFlotsamItems(const Palette& palette) {
    Canvas canvas(32, 128);
    // A crate: planks, a darker frame and a cross brace.
    canvas.Fill(3, 3, 29, 29, [&](double x, double y, Colour& c) {
        bool frame = x < 6 || x > 26 || y < 6 || y > 26;
        double plank = std::fmod(y, 6.5) < 0.8 ? 0.2 : 0.7 - 0.3 * (x + y) / 58;
        c = RampColour(palette, kDeckRamp, frame ? 0.25 : plank);
        return true;
    });
    canvas.Line(7, 7, 25, 25, 3, RampColour(palette, kHullRamp, 0.35));
    // A barrel: a bulging stave body with two iron hoops.
    canvas.Fill(6, 34, 26, 62, [&](double x, double y, Colour& c) {
        double v = (y - 48) / 14, bulge = 7 + 3 * (1 - v * v);
        if (std::abs(x - 16) > bulge) return false;
        double shade = 0.75 - 0.5 * (x - 16 + bulge) / (2 * bulge);
        bool hoop = std::abs(std::abs(v) - 0.6) < 0.1;
        c = hoop ? RampColour(palette, kIronRamp, 0.3 + shade * 0.4) : RampColour(palette, kHullRamp, shade);
        return true;
    });
    // A chest of gold: a wooden box, brass bands and coins showing under the lid.
    canvas.Fill(3, 72, 29, 93, [&](double x, double y, Colour& c) {
        bool band = std::abs(x - 16) < 2 || y < 75;
        c = band ? RampColour(palette, kBrassRamp, 0.7)
                 : RampColour(palette, kHullRamp, 0.45 - 0.2 * (y - 72) / 21);
        return true;
    });
    for (int k = 0; k < 5; ++k) {
        double cx = 7 + 4.5 * k, cy = 70 - (k % 2) * 2;
        canvas.Fill(cx - 3, cy - 3, cx + 3, cy + 3, [&](double x, double y, Colour& c) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 7.5) return false;
            c = RampColour(palette, kBrassRamp, 0.95 - 0.4 * (y - cy + 3) / 6);
            return true;
        });
    }
    // A cannonball: dark iron with a highlight, and a fuse burning red and yellow.
    canvas.Fill(3, 101, 29, 127, [&](double x, double y, Colour& c) {
        double dx = x - 16, dy = y - 114;
        if (dx * dx + dy * dy > 12.5 * 12.5) return false;
        double light = std::max(0.0, 1 - std::hypot(dx + 5, dy + 5) / 14);
        c = RampColour(palette, kIronRamp, 0.05 + 0.45 * light * light);
        return true;
    });
    canvas.Line(20, 103, 25, 98, 2, RampColour(palette, kRopeRamp, 0.6));
    canvas.Fill(22, 94, 30, 102, [&](double x, double y, Colour& c) {
        double d = std::hypot(x - 26, y - 97);
        if (d > 3.5) return false;
        c = d < 1.8 ? RampColour(palette, kBrassRamp, 1.0) : RampColour(palette, kFlagRedRamp, 1.0);
        return true;
    });
    return canvas.Resolve(palette,
                          RampIndexes({kHullRamp, kDeckRamp, kIronRamp, kBrassRamp, kRopeRamp, kFlagRedRamp}),
                          RampColour(palette, kSeaRamp, 0.65));
}
