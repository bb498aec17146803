// icon.cpp -- the program's icon at any size: the ship, turned to lie across the square, on a
// rounded tile of sea, with soft edges. Drawn from the same ship picture the game shows.
#include <algorithm>
#include <cmath>
#include <functional>

#include "assets.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 35.0 * kPi / 180.0;  // the bow points up and to the right
constexpr int kSamples = 4;                   // per pixel along each axis

// Whether the point (x, y) of a size by size square lies inside the rounded tile.
bool InsideTile(double x, double y, double size) {
    double radius = size * 0.18;
    double cx = std::clamp(x, radius, size - radius);
    double cy = std::clamp(y, radius, size - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The tile's water: light at the top left, deep at the bottom right.
Colour Water(const Palette& palette, double x, double y, double size) {
    double t = std::clamp(0.85 - 0.55 * (x + y) / (2 * size), 0.0, 1.0);
    int index = kSeaRamp.first + int(t * (kSeaRamp.count - 1));
    return palette[index];
}

}  // namespace

Icon TileIcon(int size, const std::function<Colour(double x, double y)>& colourAt) {
    Icon icon;
    icon.size = size;
    icon.rgba.assign(size_t(size) * size * 4, 0);
    for (int py = 0; py < size; py++) {
        for (int px = 0; px < size; px++) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
                    if (!InsideTile(x, y, size)) continue;
                    Colour colour = colourAt(x, y);
                    r += colour.r, g += colour.g, b += colour.b, covered += 1;
                }
            }
            if (covered == 0) continue;
            uint8_t* out = &icon.rgba[(size_t(py) * size + px) * 4];
            out[0] = uint8_t(std::lround(r / covered));
            out[1] = uint8_t(std::lround(g / covered));
            out[2] = uint8_t(std::lround(b / covered));
            out[3] = uint8_t(std::lround(255.0 * covered / (kSamples * kSamples)));
        }
    }
    return icon;
}

Icon MakeIcon(const Picture& ship, const Palette& palette, int size) {
    // The turned ship's bounding box, fitted into the tile with a margin.
    double c = std::cos(kTurn), s = std::sin(kTurn);
    double span = std::max(ship.width * c + ship.height * s, ship.width * s + ship.height * c);
    double scale = size * 0.92 / span;
    return TileIcon(size, [&](double x, double y) {
        // Back from the icon into the ship's own pixels.
        double dx = (x - size / 2.0) / scale, dy = (y - size / 2.0) / scale;
        int u = int(std::floor(dx * c + dy * s + ship.width / 2.0));
        int v = int(std::floor(-dx * s + dy * c + ship.height / 2.0));
        Colour colour = Water(palette, x, y, size);
        if (u >= 0 && u < ship.width && v >= 0 && v < ship.height) {
            uint8_t index = ship.pixels[size_t(v) * ship.width + u];
            if (index != 0) colour = palette[index];  // 0 is the ship's transparent key
        }
        return colour;
    });
}
