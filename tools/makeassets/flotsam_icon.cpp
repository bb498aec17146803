// flotsam_icon.cpp -- Flotsam's icon at any size: its boat upright on a rounded tile of sky over
// sea, with soft edges. Drawn from the same boat picture the game shows.
#include <algorithm>
#include <cmath>

#include "flotsam.h"

namespace {

constexpr int kSamples = 4;  // per pixel along each axis

bool InsideTile(double x, double y, double size) {
    double radius = size * 0.18;
    double cx = std::clamp(x, radius, size - radius);
    double cy = std::clamp(y, radius, size - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The tile: pale sky above the water line, deepening sea below it.
Colour Backdrop(const Palette& palette, double y, double size, double waterLine) {
    if (y < waterLine) {
        double t = std::clamp(0.7 + 0.25 * y / waterLine, 0.0, 1.0);
        return palette[kSeaRamp.first + int(t * (kSeaRamp.count - 1))];
    }
    double depth = std::clamp((y - waterLine) / (size - waterLine), 0.0, 1.0);
    return palette[kTealRamp.first + int((0.6 - 0.5 * depth) * (kTealRamp.count - 1))];
}

}  // namespace

Icon MakeFlotsamIcon(const Picture& boat, const Palette& palette, int size) {
    Icon icon;
    icon.size = size;
    icon.rgba.assign(size_t(size) * size * 4, 0);
    // The boat fills most of the tile's width, its hull sitting in the water.
    double scale = size * 0.84 / boat.width;
    double left = (size - boat.width * scale) / 2;
    double top = (size - boat.height * scale) / 2 - size * 0.04;
    double waterLine = top + boat.height * scale * 0.78;
    for (int py = 0; py < size; py++) {
        for (int px = 0; px < size; px++) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    double x = px + (sx + 0.5) / kSamples, y = py + (sy + 0.5) / kSamples;
                    if (!InsideTile(x, y, size)) continue;
                    Colour colour = Backdrop(palette, y, size, waterLine);
                    int u = int(std::floor((x - left) / scale));
                    int v = int(std::floor((y - top) / scale));
                    if (u >= 0 && u < boat.width && v >= 0 && v < boat.height) {
                        uint8_t index = boat.pixels[size_t(v) * boat.width + u];
                        if (index != 0) colour = palette[index];  // 0 is the boat's transparent key
                    }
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
