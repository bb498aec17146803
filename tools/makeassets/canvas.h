// canvas.h -- a supersampled painting surface: shapes are painted in order, then averaged into palette
// pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "assets.h"

constexpr int kSuper = 4;  // samples per pixel along each axis

inline Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline Colour Scale(Colour c, double f) {
    return {c.r * f, c.g * f, c.b * f};
}

// The colour at t (0..1) along a palette ramp, interpolated between its entries.
inline Colour RampColour(const Palette& palette, Ramp ramp, double t) {
    double p = std::clamp(t, 0.0, 1.0) * (ramp.count - 1);
    int k = std::min(int(p), ramp.count - 2);
    return Mix(palette[ramp.first + k], palette[ramp.first + k + 1], p - k);
}

struct Canvas {
    int width, height;  // in pixels; the samples are kSuper times finer
    std::vector<Colour> colour;
    std::vector<uint8_t> covered;
    std::vector<uint8_t> shadowed;  // one sun: a sample already in shadow is not darkened again

    Canvas(int w, int h)
        : width(w),
          height(h),
          colour(size_t(w) * h * kSuper * kSuper),
          covered(colour.size()),
          shadowed(colour.size()) {}

    // Calls paint(x, y, colour) for every sample centre inside the box (pixel units); paint returns
    // true when it set the colour, and the sample then belongs to the picture.
    template <class Paint>
    void Fill(double x0, double y0, double x1, double y1, Paint paint) {
        int i0 = std::max(0, int(std::floor(x0 * kSuper))),
            i1 = std::min(width * kSuper, int(x1 * kSuper) + 1);
        int j0 = std::max(0, int(std::floor(y0 * kSuper))),
            j1 = std::min(height * kSuper, int(y1 * kSuper) + 1);
        for (int j = j0; j < j1; ++j) {
            for (int i = i0; i < i1; ++i) {
                size_t k = size_t(j) * width * kSuper + i;
                Colour c = colour[k];
                if (paint((i + 0.5) / kSuper, (j + 0.5) / kSuper, c)) {
                    colour[k] = c;
                    covered[k] = 1;
                    shadowed[k] = 0;
                }
            }
        }
    }

    // Multiplies what is already painted inside the shape by factor: shadows fall only on the ship.
    template <class Inside>
    void Darken(double x0, double y0, double x1, double y1, Inside inside, double factor) {
        std::vector<size_t> darkened;
        Fill(x0, y0, x1, y1, [&](double x, double y, Colour& c) {
            size_t k = size_t(y * kSuper) * width * kSuper + size_t(x * kSuper);
            if (!covered[k] || shadowed[k] || !inside(x, y)) return false;
            c = Scale(c, factor);
            darkened.push_back(k);
            return true;
        });
        for (size_t k : darkened) shadowed[k] = 1;
    }

    // A straight stroke of the given width with round ends.
    void Line(double ax, double ay, double bx, double by, double w, Colour c) {
        double dx = bx - ax, dy = by - ay, length2 = std::max(dx * dx + dy * dy, 1e-9);
        Fill(std::min(ax, bx) - w, std::min(ay, by) - w, std::max(ax, bx) + w, std::max(ay, by) + w,
             [&](double x, double y, Colour& out) {
                 double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0);
                 double ex = ax + t * dx - x, ey = ay + t * dy - y;
                 if (ex * ex + ey * ey > w * w * 0.25) return false;
                 out = c;
                 return true;
             });
    }

    // Averages the samples of each pixel. A pixel mostly outside the picture becomes 0 (transparent); a
    // pixel on the edge is blended towards `edge`, the colour it will usually be seen against.
    Picture Resolve(const Palette& palette, const std::vector<int>& candidates, Colour edge) const {
        Picture out{width, height, std::vector<uint8_t>(size_t(width) * height, 0)};
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                Colour sum{0, 0, 0};
                int count = 0;
                for (int j = 0; j < kSuper; ++j) {
                    for (int i = 0; i < kSuper; ++i) {
                        size_t k = size_t(y * kSuper + j) * width * kSuper + x * kSuper + i;
                        if (!covered[k]) continue;
                        sum = {sum.r + colour[k].r, sum.g + colour[k].g, sum.b + colour[k].b};
                        ++count;
                    }
                }
                double alpha = double(count) / (kSuper * kSuper);
                if (alpha < 0.35) continue;
                Colour c = Mix(edge, Scale(sum, 1.0 / count), alpha);
                out.pixels[size_t(y) * width + x] = uint8_t(NearestIndex(palette, candidates, c));
            }
        }
        return out;
    }
};
