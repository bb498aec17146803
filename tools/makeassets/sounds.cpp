// sounds.cpp -- the eight sound effects of the demo, synthesised, in a spread of WAV formats.
#include <cmath>

#include "assets.h"
#include "synth.h"

namespace {

// Filtered noise that closes from a hiss to a thud, with droplets falling back afterwards.
Sound Splash() {
    const int rate = 22050;
    Signal s(size_t(0.9 * rate));
    Random random(1);
    LowPass body, body2;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        double cutoff = 450 + 5200 * std::exp(-t / 0.09);
        double noise = body2.Step(body.Step(random.Signed(), cutoff, rate), cutoff * 1.4, rate);
        s[i] = 2.2 * noise * Strike(t, 0.012, 0.16);
    }
    for (int d = 0; d < 22; ++d) {
        double start = 0.06 + 0.62 * random.Unit();
        double f = 1400 + 2600 * random.Unit(), level = 0.18 * (1 - start) * (0.5 + random.Unit());
        for (size_t i = size_t(start * rate); i < s.size() && i < size_t((start + 0.03) * rate); ++i) {
            double t = double(i) / rate - start;
            s[i] += level * std::sin(kTau * f * t * (1 + 6 * t)) * Strike(t, 0.002, 0.008);
        }
    }
    return Finish("splash.wav", rate, 16, {s});
}

// A gull's three falling cries: a bright harmonic tone that jumps up, then slides down, with a flutter.
Sound Gull() {
    const int rate = 11025;
    Signal s(12127);  // an odd number of 8-bit samples: the data chunk gets its pad byte
    const double starts[] = {0.02, 0.37, 0.7}, lengths[] = {0.3, 0.28, 0.36};
    for (int c = 0; c < 3; ++c) {
        double phase = 0;
        for (size_t i = size_t(starts[c] * rate); i < s.size(); ++i) {
            double t = double(i) / rate - starts[c];
            if (t > lengths[c]) break;
            double u = t / lengths[c];
            double pitch = (1700 + 700 * std::sin(kTau * 0.5 * std::min(u * 2.5, 1.0)) * (1 - u)) *
                           (1 - 0.12 * c) * (1 + 0.025 * std::sin(kTau * 17 * t));
            phase += kTau * pitch / rate;
            double tone = std::sin(phase) + 0.45 * std::sin(2 * phase + 0.3) + 0.2 * std::sin(3 * phase);
            s[i] += tone * Swell(t, 0, 0.03, lengths[c], 0.12) * (1 - 0.2 * c);
        }
    }
    return Finish("gull.wav", rate, 8, {s});
}

// Two strokes of a ship's bell: inharmonic partials, each dying away at its own rate, a little apart in
// the two channels so that they beat slowly.
Sound Bell() {
    const int rate = 44100;
    const double ratios[] = {0.5, 1.0, 1.19, 1.5, 2.0, 2.51, 2.66, 3.01, 4.08};
    const double levels[] = {0.45, 1.0, 0.55, 0.35, 0.45, 0.22, 0.18, 0.12, 0.07};
    const double decays[] = {1.3, 0.9, 0.7, 0.55, 0.45, 0.32, 0.28, 0.22, 0.14};
    const double base = 523.0;
    std::vector<Signal> channels(2, Signal(size_t(1.5 * rate)));
    for (int ch = 0; ch < 2; ++ch) {
        for (size_t i = 0; i < channels[ch].size(); ++i) {
            double t = double(i) / rate, v = 0;
            for (double strike : {0.0, 0.42}) {
                double ts = t - strike;
                if (ts < 0) continue;
                for (int p = 0; p < 9; ++p) {
                    double f = base * ratios[p] * (1 + (ch ? 0.0007 : -0.0007) * p);
                    v += levels[p] * std::sin(kTau * f * ts + p) * Strike(ts, 0.0015, decays[p]);
                }
            }
            channels[ch][i] = v * (ch ? 0.92 : 1.0);
        }
    }
    return Finish("bell.wav", rate, 16, channels, 0.25);
}

// A gun far away: a low falling thump, then the rumble of its echo.
Sound Cannon() {
    const int rate = 11025;
    Signal s(size_t(1.4 * rate));
    Random random(4);
    LowPass crack, crack2, rumble, rumble2;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        phase += kTau * (38 + 30 * std::exp(-t / 0.12)) / rate;
        double thump = std::sin(phase) * Strike(t - 0.01, 0.008, 0.22);
        double burst =
            crack2.Step(crack.Step(random.Signed(), 320, rate), 320, rate) * Strike(t - 0.01, 0.004, 0.09);
        double roll =
            rumble2.Step(rumble.Step(random.Signed(), 160, rate), 160, rate) * Swell(t, 0.08, 0.25, 1.4, 1.0);
        s[i] = thump + 4 * burst + 9 * roll;
    }
    return Finish("cannon.wav", rate, 16, {s}, 0.2);
}

// Timber working under load: stick-slip clicks at a wandering rate, ringing the wood's resonances.
Sound Creak() {
    const int rate = 22050;
    std::vector<Signal> channels(2, Signal(size_t(1.0 * rate)));
    Random random(5);
    Signal grains(channels[0].size());
    double next = 0.05;
    while (next < 0.95) {
        double t = next;
        grains[size_t(t * rate)] = (0.6 + 0.4 * random.Unit()) * Swell(t, 0.03, 0.2, 0.97, 0.3);
        double grainRate = 22 + 70 * std::pow(std::sin(kTau * 0.5 * t / 0.95), 2) + 8 * random.Signed();
        next += 1.0 / grainRate;
    }
    const double centres[] = {410, 930, 1720};
    for (int ch = 0; ch < 2; ++ch) {
        BandPass bands[3];
        for (size_t i = 0; i < grains.size(); ++i) {
            double x =
                grains[i > size_t(ch * 9) ? i - ch * 9 : 0];  // the right channel hears it 0.4 ms later
            double v = 0;
            for (int b = 0; b < 3; ++b)
                v += bands[b].Step(x, centres[b] * (ch ? 1.03 : 1.0), 14, rate) * (b == 0 ? 1.0 : 0.6 / b);
            channels[ch][i] = v;
        }
    }
    return Finish("creak.wav", rate, 8, channels, 0.08);
}

// A wave rolling in and washing back: swelling noise whose brightness follows its loudness, moving
// across from left to right.
Sound Wash() {
    const int rate = 22050;
    std::vector<Signal> channels(2, Signal(size_t(1.4 * rate)));
    Random random(6);
    BandPass band[2];
    LowPass low[2];
    for (size_t i = 0; i < channels[0].size(); ++i) {
        double t = double(i) / rate;
        double swell = Swell(t, 0, 0.55, 1.4, 0.85);
        double shared = random.Signed();
        for (int ch = 0; ch < 2; ++ch) {
            double noise = 0.6 * shared + 0.8 * random.Signed();
            double pan = ch ? 0.4 + 0.5 * t / 1.4 : 1.0 - 0.5 * t / 1.4;
            double hiss = band[ch].Step(noise, 500 + 1400 * swell, 0.9, rate);
            double roar = low[ch].Step(noise, 220, rate);
            channels[ch][i] = (hiss + 2.5 * roar) * swell * pan;
        }
    }
    return Finish("wash.wav", rate, 16, channels, 0.1);
}

// Two bright notes, a fourth apart, as of a coin dropped on a brass plate.
Sound Chime() {
    const int rate = 44100;
    Signal s(size_t(0.9 * rate));
    const double notes[] = {987.77, 1318.51}, starts[] = {0.0, 0.09};
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        for (int n = 0; n < 2; ++n) {
            double ts = t - starts[n];
            if (ts < 0) continue;
            double f = notes[n];
            s[i] += std::sin(kTau * f * ts) * Strike(ts, 0.002, 0.32) +
                    0.3 * std::sin(kTau * 2.76 * f * ts) * Strike(ts, 0.002, 0.12) +
                    0.12 * std::sin(kTau * 5.4 * f * ts) * Strike(ts, 0.001, 0.05);
        }
    }
    return Finish("chime.wav", rate, 16, {s}, 0.1);
}

// A fog horn: a low reedy chord that swells in, opening up as it grows, and dies away.
Sound Horn() {
    const int rate = 22050;
    Signal s(size_t(1.5 * rate));
    LowPass tone, tone2;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / rate;
        double swell = Swell(t, 0, 0.4, 1.5, 0.45);
        phase += kTau * 98 * (1 + 0.004 * std::sin(kTau * 4.5 * t)) / rate;
        double reed = 0;
        for (int n = 1; n <= 14; ++n) reed += std::sin(n * phase) / std::pow(n, 0.9);
        for (int n = 1; n <= 8; ++n) reed += 0.45 * std::sin(n * phase * 1.5 + 0.7) / n;
        double cutoff = 250 + 1000 * swell;
        s[i] = tone2.Step(tone.Step(reed, cutoff, rate), cutoff, rate) * swell;
    }
    return Finish("horn.wav", rate, 8, {s}, 0.1);
}

}  // namespace

// The order is the sound numbering. The demo picks numbers 4 and 8 rarely, so the cannon and the fog horn,
// the loudest and longest, go there.
std::vector<Sound> MakeSounds() {
    return {Splash(), Gull(), Bell(), Cannon(), Creak(), Wash(), Chime(), Horn()};
}
