// ship.cpp -- the 128 by 290 sailing ship seen from directly above, bow up, light from the upper left.
#include <cmath>

#include "assets.h"
#include "canvas.h"
#include "noise.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 290;
constexpr double kCentre = 64.0;
constexpr double kBow = 30.0;     // tip of the stem
constexpr double kStern = 283.0;  // the transom on the centre line
constexpr double kBeam = 30.0;    // half the width of the hull at its widest
constexpr double kPi = 3.141592653589793;

// Half the hull's width at row y, 0 outside its length: a fine bow, a long straight waist, a narrowing stern.
double HalfWidth(double y) {
    double t = (y - kBow) / (kStern - kBow);
    if (t <= 0 || t > 1.02) return 0;
    if (t < 0.42) return kBeam * std::pow(std::sin(kPi / 2 * t / 0.42), 0.72);
    if (t < 0.7) return kBeam;
    double a = (t - 0.7) / 0.3;
    return kBeam * (1 - 0.2 * a * a);
}

// How far inside the hull's outline a point lies, in pixels (negative outside).
double HullDepth(double x, double y) {
    double w = HalfWidth(y);
    if (w <= 0) return -1;
    double slope = (HalfWidth(y + 0.5) - HalfWidth(y - 0.5));
    double side = (w - std::abs(x - kCentre)) / std::sqrt(1 + slope * slope);
    double u = std::min(1.0, std::abs(x - kCentre) / w);
    double stern = kStern - 4 * u * u - y;  // the transom curves forward at its corners
    return std::min(side, stern);
}

struct Mast {
    double y;                    // position on the centre line
    double spans[3], depths[3];  // course, topsail, topgallant: half width of the yard and belly of the sail
};

const Mast kMasts[] = {
    {104, {50, 41, 31}, {19, 15, 10}},
    {172, {56, 46, 35}, {21, 16, 11}},
    {234, {0, 34, 25}, {0, 12, 8}},  // the mizzen carries a spanker instead of a course
};

class ShipPainter {
public:
    explicit ShipPainter(const Palette& palette) : p_(palette), canvas_(kWidth, kHeight) {}

    Picture Paint() {
        BowWave();
        Hull();
        DeckFittings();
        Rigging();
        for (const Mast& mast : kMasts)
            for (int layer = 0; layer < 3; ++layer)
                if (mast.spans[layer] > 0) Sail(mast.y, mast.spans[layer], mast.depths[layer], layer);
        Bowsprit();
        Spanker();
        Stays();
        for (const Mast& mast : kMasts) MastHead(mast.y);
        Pennant(kMasts[1].y, RampColour(p_, kFlagRedRamp, 0.6), 38);
        Pennant(kMasts[0].y, RampColour(p_, kFlagBlueRamp, 0.6), 28);
        std::vector<int> colours =
            RampIndexes({kHullRamp, kDeckRamp, kCanvasRamp, kRopeRamp, kIronRamp, kBrassRamp, kFlagRedRamp,
                         kFlagBlueRamp, kFoamRamp, kSeaRamp});
        return canvas_.Resolve(p_, colours, RampColour(p_, kSeaRamp, 0.4));
    }

private:
    Colour Hull(double t) const { return RampColour(p_, kHullRamp, t); }
    Colour Deck(double t) const { return RampColour(p_, kDeckRamp, t); }
    Colour Canvas_(double t) const { return RampColour(p_, kCanvasRamp, t); }
    Colour Rope(double t) const { return RampColour(p_, kRopeRamp, t); }

    // White water thrown off both sides of the bow: a solid roll against the stem, thinning and breaking up
    // aft.
    void BowWave() {
        canvas_.Fill(kCentre - kBeam - 6, kBow - 4, kCentre + kBeam + 6, kBow + 100,
                     [&](double x, double y, Colour& c) {
                         double along = (y - kBow + 2.5) / 95;
                         if (along < 0 || along > 1) return false;
                         double out =
                             HalfWidth(y) > 0 ? -HullDepth(x, y) : std::hypot(x - kCentre, y - kBow) - 0.5;
                         double reach = 3.8 * (1 - along) + 0.6;
                         if (out < -0.5 || out > reach) return false;
                         double breakup = PeriodicNoise(x * 0.35, y * 0.22, 64, 128, 71);
                         if (breakup < 0.75 * along * along + 0.3 * out / reach) return false;
                         c = RampColour(p_, kFoamRamp, 0.95 - 0.5 * out / reach);
                         return true;
                     });
    }

    void Hull() {
        canvas_.Fill(kCentre - kBeam - 1, kBow - 1, kCentre + kBeam + 1, kStern + 1,
                     [&](double x, double y, Colour& c) {
                         double d = HullDepth(x, y);
                         if (d < 0) return false;
                         double dx = x - kCentre;
                         double lit = dx < 0 ? 0.12 : -0.1;  // the sun is to port
                         if (d < 0.9) {
                             c = Rope(0.1);  // the outline, where the side turns under
                         } else if (d < 4.6) {
                             bool wale = d > 2.3 && d < 3.5;
                             double strake = std::fmod(d, 1.15) < 0.2 ? -0.06 : 0.0;
                             c = wale ? Hull(0.08 + lit * 0.3) : Hull(0.42 + lit + strake);
                         } else if (d < 6.4) {
                             c = Hull(0.82 + lit * 0.6);  // the cap rail
                         } else if (d < 7.2) {
                             c = Hull(0.2);  // the waterway, in the rail's shadow
                         } else {
                             c = DeckPlank(x, y);
                         }
                         return true;
                     });
        // The quarterdeck's break: a step up towards the stern, lit edge then shadow.
        canvas_.Fill(kCentre - kBeam, 212, kCentre + kBeam, 216, [&](double x, double y, Colour& c) {
            if (HullDepth(x, y) < 7.2) return false;
            c = y < 213.2 ? Hull(0.15) : (y < 214.4 ? Hull(0.9) : c);
            return y < 214.4;
        });
    }

    // Planks run fore and aft, with caulked seams and butt joints staggered from plank to plank.
    Colour DeckPlank(double x, double y) const {
        const double plank = 3.2;
        double px = (x - kCentre) / plank + 50;
        int index = int(px);
        double across = px - index;
        double run = 38.0;
        double along = (y + index * 13.7) / run;
        int segment = int(along);
        double tone = 0.55 + 0.25 * (LatticeValue(index, segment, 5) - 0.5);
        if (across < 0.2 || along - segment < 0.025) tone = 0.12;
        return Deck(tone);
    }

    void Rect(double x0, double y0, double x1, double y1, Colour c) {
        canvas_.Fill(x0, y0, x1, y1, [&](double x, double y, Colour& out) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            out = c;
            return true;
        });
    }

    void Disc(double cx, double cy, double r, Colour c) {
        canvas_.Fill(cx - r, cy - r, cx + r, cy + r, [&](double x, double y, Colour& out) {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) return false;
            out = c;
            return true;
        });
    }

    // A hatch: a raised coaming with a grating of dark squares.
    void Hatch(double cy, double halfWidth, double halfLength) {
        double x0 = kCentre - halfWidth, x1 = kCentre + halfWidth, y0 = cy - halfLength, y1 = cy + halfLength;
        Rect(x0 + 1, y0 + 1, x1 + 1, y1 + 1, Deck(0.05));  // shadow to starboard and aft
        Rect(x0, y0, x1, y1, Hull(0.75));
        canvas_.Fill(x0 + 1.4, y0 + 1.4, x1 - 1.4, y1 - 1.4, [&](double x, double y, Colour& c) {
            bool bar = std::fmod(x - x0, 2.0) < 0.8 || std::fmod(y - y0, 2.0) < 0.8;
            c = bar ? Hull(0.55) : Rope(0.0);
            return x > x0 + 1.4 && x < x1 - 1.4 && y > y0 + 1.4 && y < y1 - 1.4;
        });
    }

    // The ship's boat, stowed upside up amidships: a pointed hull with thwarts.
    void Boat(double cy, double halfLength, double halfBeam) {
        auto inside = [&](double x, double y, double grow) {
            double t = (y - cy) / (halfLength + grow);
            if (std::abs(t) > 1) return false;
            double w = (halfBeam + grow) * std::sqrt(1 - t * t) * (t < 0 ? 1 - 0.25 * t * t : 1);
            return std::abs(x - kCentre) < w;
        };
        canvas_.Darken(
            kCentre - 10, cy - halfLength, kCentre + 12, cy + halfLength + 3,
            [&](double x, double y) { return inside(x - 1.5, y - 2, 0); }, 0.6);
        canvas_.Fill(kCentre - 10, cy - halfLength - 1, kCentre + 10, cy + halfLength + 1,
                     [&](double x, double y, Colour& c) {
                         if (!inside(x, y, 0)) return false;
                         double lit = x < kCentre ? 0.15 : -0.1;
                         if (!inside(x, y, -1.2)) {
                             c = Hull(0.6 + lit);  // gunwale
                         } else {
                             bool thwart = std::fmod(y - cy + 100, 6.0) < 1.2;
                             c = thwart ? Hull(0.7) : Hull(0.3 + lit * 0.5);
                         }
                         return true;
                     });
    }

    // Guns along both sides, run out to their ports in the rail.
    void Guns() {
        for (double y : {122.0, 140.0, 188.0, 202.0, 244.0}) {
            for (int side : {-1, 1}) {
                double rail = kCentre + side * (HalfWidth(y) - 6.0);
                double inner = rail - side * 6.5;
                canvas_.Line(inner + 1, y + 1.2, rail + 1, y + 1.2, 3.0, Deck(0.05));
                canvas_.Line(inner, y, rail, y, 2.6, RampColour(p_, kIronRamp, side < 0 ? 0.35 : 0.22));
                canvas_.Line(inner, y - 0.5, rail, y - 0.5, 0.7, RampColour(p_, kIronRamp, 0.6));
                Rect(std::min(inner, inner - side * 2.0) - 0.2, y - 2.2,
                     std::max(inner, inner - side * 2.0) + 0.2, y + 2.2, Hull(0.35));  // the carriage
            }
        }
    }

    void Cabin() {
        const double x0 = kCentre - 21, x1 = kCentre + 21, y0 = 248, y1 = 274, r = 4;
        auto inside = [&](double x, double y, double grow) {
            double qx = std::max(std::abs(x - kCentre) - (21 - r + grow), 0.0);
            double qy = std::max(std::abs(y - 261) - (13 - r + grow), 0.0);
            return qx * qx + qy * qy < r * r;
        };
        canvas_.Darken(
            x0, y0, x1 + 3, y1 + 3, [&](double x, double y) { return inside(x - 2, y - 2.5, 0); }, 0.55);
        canvas_.Fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](double x, double y, Colour& c) {
            if (!inside(x, y, 0)) return false;
            double lit = x < kCentre ? 0.08 : -0.06;
            if (!inside(x, y, -1.4)) {
                c = Hull(0.88 + lit);  // the roof's rim, catching the light
            } else {
                bool seam = std::fmod(x - x0, 2.6) < 0.45;
                c = Hull(seam ? 0.3 : 0.5 + lit);
            }
            return true;
        });
        // Skylight: brass frame, glass panes.
        Rect(kCentre - 6, 255, kCentre + 6, 265, RampColour(p_, kBrassRamp, 0.55));
        canvas_.Fill(kCentre - 5, 256, kCentre + 5, 264, [&](double x, double y, Colour& c) {
            bool bar = std::abs(x - kCentre) < 0.5 || std::abs(y - 260) < 0.5;
            c = bar ? RampColour(p_, kBrassRamp, 0.8)
                    : RampColour(p_, kIronRamp, 0.55 + 0.15 * (kCentre - x) / 5);
            return x > kCentre - 5 && x < kCentre + 5 && y > 256 && y < 264;
        });
        // The wheel just forward of the cabin, and lanterns on the taffrail.
        Disc(kCentre, 242, 3.2, Hull(0.15));
        Disc(kCentre, 242, 2.3, Hull(0.65));
        Disc(kCentre, 242, 1.0, RampColour(p_, kBrassRamp, 0.8));
        for (int side : {-1, 1}) {
            Disc(kCentre + side * 17 + 0.6, 278.6, 1.9, Hull(0.1));
            Disc(kCentre + side * 17, 278, 1.7, RampColour(p_, kBrassRamp, 0.75));
            Disc(kCentre + side * 17 - 0.4, 277.6, 0.7, RampColour(p_, kBrassRamp, 1.0));
        }
    }

    void DeckFittings() {
        Hatch(120, 7, 6);
        Boat(144, 12, 6.5);
        Hatch(192, 6, 5);
        Disc(kCentre + 1, 205, 3.6, Deck(0.05));  // capstan and its shadow
        Disc(kCentre, 204, 3.2, Hull(0.6));
        Disc(kCentre, 204, 1.4, Hull(0.25));
        // Windlass and bitts on the forecastle.
        Rect(kCentre - 8, 62, kCentre + 8, 65, Hull(0.3));
        Rect(kCentre - 8, 62, kCentre + 8, 63.2, Hull(0.7));
        Guns();
        Cabin();
    }

    // Shrouds from each mast out to the chains on both sides, braces from the main yards aft.
    void Rigging() {
        for (const Mast& mast : kMasts) {
            for (int side : {-1, 1}) {
                for (int k = 0; k < 4; ++k) {
                    double y = mast.y + 3 + k * 3.2;
                    double x = kCentre + side * (HalfWidth(y) - 3.0);
                    canvas_.Line(kCentre, mast.y, x, y, 0.6, Rope(0.3));
                }
            }
        }
    }

    // A square sail seen from above: its yard across the mast, the canvas bellying forward in front of it.
    void Sail(double mastY, double span, double depth, int layer) {
        const double yard = mastY - 1.0;
        auto front = [&](double x) {
            double u = (x - kCentre) / span;
            return depth * (0.3 + 0.7 * (1 - u * u));
        };
        auto inside = [&](double x, double y) {
            return std::abs(x - kCentre) <= span && y <= yard && yard - y <= front(x);
        };
        // Higher sails throw longer shadows aft across the deck and the sails below.
        const double sx = 1.5 + 1.5 * layer, sy = 3.0 + 2.5 * layer;
        canvas_.Darken(
            kCentre - span, yard - depth, kCentre + span + sx + 1, yard + sy + 1,
            [&](double x, double y) { return inside(x - sx, y - sy); }, 0.7);
        canvas_.Fill(kCentre - span, yard - depth - 1, kCentre + span, yard,
                     [&](double x, double y, Colour& c) {
                         if (!inside(x, y)) return false;
                         double u = (x - kCentre) / span;
                         double f = front(x);
                         double v = (yard - y) / f;  // 0 at the yard, 1 at the forward edge
                         double tone = 0.82 - 0.45 * std::pow(v, 1.4) - 0.2 * u + 0.08 * layer;
                         if (std::fmod(std::abs(x - kCentre) + 2.4, 4.8) < 0.5)
                             tone -= 0.09;  // seams of the cloths
                         if (f - (yard - y) < 0.8 || span - std::abs(x - kCentre) < 0.7)
                             tone = 0.1;  // bolt rope
                         c = Canvas_(tone);
                         return true;
                     });
        canvas_.Line(kCentre - span - 1.5, yard + 0.6, kCentre + span + 1.5, yard + 0.6, 1.6, Hull(0.12));
        canvas_.Line(kCentre - span - 1.5, yard + 0.2, kCentre + span + 1.5, yard + 0.2, 0.5, Hull(0.55));
    }

    void Bowsprit() {
        for (double t = 0; t < 1; t += 0.02) {
            double y = kBow + 12 - t * 40;
            canvas_.Line(kCentre, y, kCentre, y - 0.9, 2.8 - 1.4 * t, Hull(0.4));
        }
        canvas_.Line(kCentre - 0.4, kBow + 12, kCentre - 0.4, kBow - 27, 0.6, Hull(0.75));
        // Two jibs on their stays, bellied to starboard by the wind from astern on the port quarter.
        Jib(6, kMasts[0].y - 26, 3.5);
        Jib(15, kMasts[0].y - 24, 5.0);
    }

    void Jib(double y0, double y1, double belly) {
        canvas_.Fill(kCentre - 1, y0, kCentre + belly + 1, y1, [&](double x, double y, Colour& c) {
            double t = (y - y0) / (y1 - y0);
            if (t < 0 || t > 1) return false;
            double edge = belly * std::sin(kPi * std::pow(t, 0.7));
            double dx = x - kCentre;
            if (dx < 0 || dx > edge) return false;
            c = Canvas_(edge - dx < 0.7 ? 0.15 : 0.85 - 0.4 * dx / std::max(edge, 1.0));
            return true;
        });
    }

    // The spanker: a fore-and-aft sail on the mizzen, its boom swung out over the starboard quarter.
    void Spanker() {
        const double y0 = kMasts[2].y + 1, y1 = kStern + 4, swing = 12;
        canvas_.Fill(kCentre - 1, y0, kCentre + swing + 6, y1, [&](double x, double y, Colour& c) {
            double t = (y - y0) / (y1 - y0);
            if (t < 0 || t > 1) return false;
            double boom = kCentre + swing * t;
            double belly = 4.5 * std::sin(kPi * t) + 1.2 * t;
            if (x < boom - 0.9 || x > boom + belly) return false;
            if (x < boom + 0.5) {
                c = Hull(0.35);
            } else {
                c = Canvas_(boom + belly - x < 0.7 ? 0.12 : 0.8 - 0.35 * (x - boom) / std::max(belly, 1.0));
            }
            return true;
        });
    }

    void Stays() {
        canvas_.Line(kCentre, kMasts[0].y, kCentre, 6, 0.7, Rope(0.2));
        canvas_.Line(kCentre, kMasts[1].y, kCentre, kMasts[0].y, 0.7, Rope(0.2));
        canvas_.Line(kCentre, kMasts[2].y, kCentre, kMasts[1].y, 0.7, Rope(0.2));
    }

    void MastHead(double y) {
        Disc(kCentre + 1.2, y + 1.4, 2.8, Rope(0.05));
        Disc(kCentre, y, 2.6, Hull(0.45));
        Disc(kCentre - 0.7, y - 0.7, 1.2, Hull(0.9));
        Disc(kCentre, y, 0.6, RampColour(p_, kBrassRamp, 0.9));
    }

    // A long pennant streaming forward from the masthead, waving as it goes.
    void Pennant(double mastY, Colour colour, double length) {
        canvas_.Fill(kCentre - 6, mastY - length - 1, kCentre + 6, mastY, [&](double x, double y, Colour& c) {
            double t = (mastY - 2 - y) / length;
            if (t < 0 || t > 1) return false;
            double centre = kCentre + 2.5 * std::sin(t * 2.6 * kPi) * t;
            double half = 1.6 * (1 - t) + 0.3;
            double dx = x - centre;
            if (std::abs(dx) > half) return false;
            c = Scale(colour, 0.85 + 0.25 * std::cos(t * 2.6 * kPi));
            return true;
        });
    }

    const Palette& p_;
    ::Canvas canvas_;
};

// Colour 0 is transparent, so a 0 enclosed by the ship would show the sea through it: such pixels (left by
// broken-up foam, say) take the colour of an opaque neighbour. Only 0s connected to the border stay.
void FillHoles(Picture& picture) {
    const int w = picture.width, h = picture.height;
    std::vector<uint8_t> outside(picture.pixels.size());
    std::vector<int> todo;
    for (int x = 0; x < w; ++x) todo.insert(todo.end(), {x, (h - 1) * w + x});
    for (int y = 0; y < h; ++y) todo.insert(todo.end(), {y * w, y * w + w - 1});
    while (!todo.empty()) {
        int k = todo.back();
        todo.pop_back();
        if (outside[k] || picture.pixels[k] != 0) continue;
        outside[k] = 1;
        int x = k % w, y = k / w;
        if (x > 0) todo.push_back(k - 1);
        if (x + 1 < w) todo.push_back(k + 1);
        if (y > 0) todo.push_back(k - w);
        if (y + 1 < h) todo.push_back(k + w);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (int k = 0; k < w * h; ++k) {
            if (picture.pixels[k] != 0 || outside[k]) continue;
            int x = k % w;
            for (int n : {k - 1, k + 1, k - w, k + w}) {
                if (n < 0 || n >= w * h || (n == k - 1 && x == 0) || (n == k + 1 && x + 1 == w)) continue;
                if (picture.pixels[n] == 0) continue;
                picture.pixels[k] = picture.pixels[n];
                changed = true;
                break;
            }
        }
    }
}

}  // namespace

Picture MakeShip(const Palette& palette) {
    Picture ship = ShipPainter(palette).Paint();
    FillHoles(ship);
    return ship;
}
