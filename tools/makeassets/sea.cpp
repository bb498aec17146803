// sea.cpp -- the 640 by 480 sea: waves, troughs and foam streaks that tile seamlessly in both directions.
#include <algorithm>
#include <cmath>

#include "assets.h"
#include "noise.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kTwoPi = 6.283185307179586;

// A wave train with a whole number of crests across and down the picture, so it repeats exactly.
struct Wave {
    int cyclesX, cyclesY;
    double amplitude, phase, warp;
};

const Wave kWaves[] = {
    {1, 13, 1.00, 0.3, 1.0},  {-2, 18, 0.60, 1.9, 0.8}, {3, 26, 0.38, 4.1, 0.6},
    {-4, 35, 0.24, 2.7, 0.5}, {6, 47, 0.14, 0.9, 0.4},  {-7, 63, 0.09, 5.2, 0.3},
};

double Smoothstep(double a, double b, double x) {
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Surface height at a pixel and how sharp a crest it is on (0 in troughs, towards 1 on crests).
void Surface(int x, int y, double& height, double& crest) {
    double warp = (PeriodicFbm(x, y, kWidth, kHeight, 4, 3, 3, 11) - 0.5) * kTwoPi * 1.2;
    height = 0;
    crest = 0;
    for (const Wave& w : kWaves) {
        double theta = kTwoPi * (double(w.cyclesX) * x / kWidth + double(w.cyclesY) * y / kHeight) + w.phase +
                       warp * w.warp;
        double s = 0.5 + 0.5 * std::sin(theta);
        double peaked = s * s * s;  // narrow crests, broad troughs, as on real swell
        height += w.amplitude * peaked;
        crest = std::max(crest, w.amplitude * std::pow(s, 12));
    }
}

int Bayer8(int x, int y) {
    int v = 0;
    for (int bit = 0; bit < 3; ++bit) {
        int bx = (x >> bit) & 1, by = (y >> bit) & 1;
        v = (v << 2) | ((bx ^ by) << 1) | by;
    }
    return v;  // the finest level ends up weighing most, as in the usual ordered-dither matrix
}

}  // namespace

Picture MakeSea(const Palette& palette) {
    std::vector<double> height(kWidth * kHeight), crest(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) Surface(x, y, height[y * kWidth + x], crest[y * kWidth + x]);
    auto at = [&](const std::vector<double>& field, int x, int y) {
        return field[((y + kHeight) % kHeight) * kWidth + (x + kWidth) % kWidth];
    };

    const Colour deep{6, 26, 66}, mid{18, 66, 124}, light{70, 140, 194}, trough{8, 48, 64};
    const Colour foam{236, 246, 250};
    const std::vector<int> waterColours = RampIndexes({kSeaRamp, kFoamRamp, kTealRamp});
    Picture sea{kWidth, kHeight, std::vector<uint8_t>(kWidth * kHeight)};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            double h = at(height, x, y);
            // Light comes from the top of the picture: faces tilted up are brighter.
            double slope = (at(height, x, y + 1) - at(height, x, y - 1)) * 0.5 +
                           (at(height, x + 1, y) - at(height, x - 1, y)) * 0.15;
            double patches = PeriodicFbm(x, y, kWidth, kHeight, 2, 2, 3, 23);
            double t = std::clamp(0.25 + 0.28 * h + 2.2 * slope + 0.25 * (patches - 0.5), 0.0, 1.0);
            Colour c = t < 0.5 ? Mix(deep, mid, t * 2) : Mix(mid, light, (t - 0.5) * 2);
            // Greener water in wide low patches, as where the light goes deeper.
            double green = Smoothstep(0.55, 0.8, PeriodicFbm(x, y, kWidth, kHeight, 3, 2, 2, 37)) * (1 - h);
            c = Mix(c, trough, 0.45 * green);
            // Foam: on the sharpest crests, broken into streaks stretched along the crest lines.
            double streaks = PeriodicFbm(x, y, kWidth, kHeight, 10, 40, 3, 53);
            double foamAmount = Smoothstep(0.35, 0.75, at(crest, x, y)) * Smoothstep(0.45, 0.7, streaks);
            c = Mix(c, foam, 0.9 * foamAmount);
            double d = (Bayer8(x, y) / 64.0 - 0.5) * 7.0;
            c = {c.r + d, c.g + d, c.b + d};
            sea.pixels[y * kWidth + x] = uint8_t(NearestIndex(palette, waterColours, c));
        }
    }
    return sea;
}
