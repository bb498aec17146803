// synth.h -- small signal-making helpers for the sound effects: filters, envelopes, finishing.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets.h"

constexpr double kTau = 6.283185307179586;

using Signal = std::vector<double>;

// One-pole low-pass; cutoff may change from sample to sample.
struct LowPass {
    double y = 0;
    double Step(double x, double cutoff, double rate) {
        double a = 1 - std::exp(-kTau * cutoff / rate);
        y += a * (x - y);
        return y;
    }
};

// Resonant band-pass (constant peak gain), recomputed when its centre moves.
struct BandPass {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x, double centre, double q, double rate) {
        double w = kTau * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Rises as a half cosine over `attack` seconds, then decays exponentially with time constant `decay`.
inline double Strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kTau * 0.5 * t / attack);
    return std::exp(-(t - attack) / decay);
}

// A smooth hump: 0 at `start`, 1 from start+rise to end-fall, 0 at `end`.
inline double Swell(double t, double start, double rise, double end, double fall) {
    if (t <= start || t >= end) return 0;
    double a = t < start + rise ? std::sin(kTau * 0.25 * (t - start) / rise) : 1.0;
    double b = t > end - fall ? std::sin(kTau * 0.25 * (end - t) / fall) : 1.0;
    return a * a * b * b;
}

// Makes a sound ready to write: removes any offset, scales the loudest sample to about -7 dBFS, and
// fades both ends so that playback neither starts nor stops with a click. The scene often starts a
// sound while another still rings, so the headroom keeps two at once from clipping.
inline Sound Finish(const char* name, int rate, int bits, std::vector<Signal> channels,
                    double fadeOut = 0.04) {
    double peak = 1e-9;
    for (Signal& s : channels) {
        double mean = 0;
        for (double v : s) mean += v;
        mean /= double(s.size());
        for (double& v : s) v -= mean;
        size_t in = size_t(0.004 * rate), out = size_t(fadeOut * rate);
        for (size_t i = 0; i < s.size(); ++i) {
            double g = 1;
            if (i < in) g *= 0.5 - 0.5 * std::cos(kTau * 0.5 * i / in);
            size_t left = s.size() - 1 - i;
            if (left < out) g *= 0.5 - 0.5 * std::cos(kTau * 0.5 * left / out);
            s[i] *= g;
            peak = std::max(peak, std::abs(s[i]));
        }
    }
    Sound sound{name, rate, int(channels.size()), bits, {}};
    const double gain = 0.44 / peak;
    for (size_t i = 0; i < channels[0].size(); ++i)
        for (const Signal& s : channels) sound.samples.push_back(s[i] * gain);
    return sound;
}
