// noise.h -- value noise that repeats exactly over a whole number of lattice cells, for tiling pictures.
#pragma once

#include <cmath>
#include <cstdint>

#include "assets.h"

// Smooth noise in 0..1 at (u, v) in lattice units, repeating every nx cells across and ny cells down.
inline double PeriodicNoise(double u, double v, int nx, int ny, uint32_t seed) {
    double fu = std::floor(u), fv = std::floor(v);
    double tu = u - fu, tv = v - fv;
    int x0 = ((int(fu) % nx) + nx) % nx, y0 = ((int(fv) % ny) + ny) % ny;
    int x1 = (x0 + 1) % nx, y1 = (y0 + 1) % ny;
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    double su = fade(tu), sv = fade(tv);
    double a = LatticeValue(x0, y0, seed), b = LatticeValue(x1, y0, seed);
    double c = LatticeValue(x0, y1, seed), d = LatticeValue(x1, y1, seed);
    return (a + (b - a) * su) * (1 - sv) + (c + (d - c) * su) * sv;
}

// Octaves of PeriodicNoise over a picture of width w and height h: pixel (x, y) repeats every w and h.
inline double PeriodicFbm(double x, double y, int w, int h, int nx, int ny, int octaves, uint32_t seed) {
    double sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * PeriodicNoise(x * nx / w, y * ny / h, nx, ny, seed + 101 * o);
        weight += amplitude;
        amplitude *= 0.5;
        nx *= 2;
        ny *= 2;
    }
    return sum / weight;
}
