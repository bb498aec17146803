// flotsam_sounds.cpp -- Flotsam's six effects, synthesised, and the writer of all its files.
#include <cmath>

#include "flotsam.h"
#include "synth.h"

namespace {

constexpr int kRate = 22050;

// Notes one after another, each a soft square-ish tone that dies away: the catch, the treasure, the
// start and the end are tunes of this kind.
Signal Notes(const std::vector<double>& pitches, double spacing, double decay) {
    Signal s(size_t((spacing * pitches.size() + decay * 4) * kRate));
    for (size_t n = 0; n < pitches.size(); ++n) {
        double start = spacing * n;
        for (size_t i = size_t(start * kRate); i < s.size(); ++i) {
            double t = double(i) / kRate - start;
            double phase = kTau * pitches[n] * t;
            double tone = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
            s[i] += tone * Strike(t, 0.004, decay);
        }
    }
    return s;
}

// A knock of wood on wood under a bright two-note blip.
Sound Catch() {
    Signal s = Notes({784, 1175}, 0.06, 0.07);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] += 1.2 * std::sin(kTau * 180 * t * (1 - 2 * t)) * Strike(t, 0.002, 0.03);
    }
    return Finish("catch.wav", kRate, 16, {s});
}

// A rising chord of bells, for the chest of gold.
Sound Treasure() {
    return Finish("treasure.wav", kRate, 16, {Notes({1047, 1319, 1568, 2093}, 0.07, 0.18)}, 0.08);
}

// A cannonball on the deck: a thump under noise that closes from a crack to a rumble.
Sound Boom() {
    Signal s(size_t(0.8 * kRate));
    Random random(7);
    LowPass body, body2;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double cutoff = 180 + 4000 * std::exp(-t / 0.05);
        double noise = body2.Step(body.Step(random.Signed(), cutoff, kRate), cutoff, kRate);
        s[i] = 3.0 * noise * Strike(t, 0.003, 0.22) +
               0.8 * std::sin(kTau * 55 * t * (1 - 0.6 * t)) * Strike(t, 0.005, 0.18);
    }
    return Finish("boom.wav", kRate, 16, {s}, 0.1);
}

// Something missed sinks: a short, soft plop of filtered noise.
Sound Splash() {
    Signal s(size_t(0.35 * kRate));
    Random random(3);
    BandPass band;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] =
            band.Step(random.Signed(), 900 + 1800 * std::exp(-t / 0.06), 2.0, kRate) * Strike(t, 0.01, 0.08);
    }
    return Finish("splash.wav", kRate, 16, {s});
}

Sound Start() {
    return Finish("start.wav", kRate, 16, {Notes({523, 659, 784, 1047}, 0.09, 0.12)}, 0.08);
}

Sound Over() {
    return Finish("over.wav", kRate, 16, {Notes({659, 523, 440, 330}, 0.22, 0.3)}, 0.2);
}

}  // namespace

std::vector<Sound> MakeFlotsamSounds() {
    return {Catch(), Treasure(), Boom(), Splash(), Start(), Over()};
}

bool WriteFlotsamAssets(const std::string& dir) {
    const Palette palette = MakePalette();
    bool ok = WriteBmp(dir + "/sky.bmp", MakeFlotsamSky(palette), palette);
    ok = WriteBmp(dir + "/boat.bmp", MakeFlotsamBoat(palette), palette) && ok;
    ok = WriteBmp(dir + "/items.bmp", MakeFlotsamItems(palette), palette) && ok;
    std::string list;
    for (const Sound& sound : MakeFlotsamSounds()) {
        ok = WriteWav(dir + "/" + sound.fileName, sound) && ok;
        list += sound.fileName + "\n";
    }
    return WriteText(dir + "/sounds.txt", list) && ok;
}
