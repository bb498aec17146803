// flotsam_icon.cpp -- Flotsam's icon at any size: its boat upright on a rounded tile of sky over
// sea, with soft edges. Drawn from the same boat picture the game shows.
#include <algorithm>
#include <cmath>

#include "flotsam.h"

namespace {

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
    // The boat fills most of the tile's width, its hull sitting in the water.
    double scale = size * 0.84 / boat.width;
    double left = (size - boat.width * scale) / 2;
    double top = (size - boat.height * scale) / 2 - size * 0.04;
    double waterLine = top + boat.height * scale * 0.78;
    return TileIcon(size, [&](double x, double y) {
        Colour colour = Backdrop(palette, y, size, waterLine);
        int u = int(std::floor((x - left) / scale));
        int v = int(std::floor((y - top) / scale));
        if (u >= 0 && u < boat.width && v >= 0 && v < boat.height) {
            uint8_t index = boat.pixels[size_t(v) * boat.width + u];
            if (index != 0) colour = palette[index];  // 0 is the boat's transparent key
        }
        return colour;
    });
}
