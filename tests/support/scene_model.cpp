// scene_model.cpp -- the running scene's model and the search that fits a screenshot to it.
#include "tests/support/scene_model.h"

#include <algorithm>
#include <climits>

#include "draw/font.h"

// Computes the running scene's frames from its pictures, and searches for the state that best
// explains a screenshot. ExpectedRunningFrame composes a frame from a SceneState, which
// AdvanceScene and MoveShip step forward. FindSceneState works the other way: it fits the sea,
// then the band, treats what remains unexplained as the ship, and tries ship positions around that
// area. Frames hold palette indexes while screenshots hold colours, so the search compares through
// the palette.
const char* const kScrollText = "How about some scrolling text along the top of the screen matey.";

void DrawExpectedText(std::vector<uint8_t>& pixels, int width, int height, const char* text, int x, int y,
                      uint8_t colour) {
    for (int i = 0; text[i]; i++) {
        if (text[i] == ' ') continue;
        // Each glyph is eight bytes, one per row, with the top bit as the leftmost pixel. Rows are
        // doubled, so r = 6 and r = 7 both read byte 3.
        const uint8_t* glyph = &g_fontGlyphs[(uint8_t)text[i] * 8];
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 8; c++) {
                int px = x + 8 * i + c, py = y + r;
                // Clipped pixel by pixel, so text may start or end outside the picture.
                if (px < 0 || px >= width || py < 0 || py >= height) continue;
                if (glyph[r / 2] & (0x80 >> c)) pixels[(size_t)py * width + px] = colour;
            }
    }
}

std::vector<uint8_t> BandPicture(uint8_t textColour) {
    std::vector<uint8_t> band((size_t)kSceneWidth * kBandHeight, 0);
    // The 64 characters take 512 of the 640 columns, and starting at y = 1 they fill rows 1 to 16
    // of the 24.
    DrawExpectedText(band, kSceneWidth, kBandHeight, kScrollText, 0, 1, textColour);
    return band;
}

namespace {

int Wrap(int v, int period) {
    // The % operator keeps the sign of v, so the period is added before the second one: Wrap(-1,
    // 640) gives 639. The period must be positive.
    return (v % period + period) % period;
}

// The sea and the band without the ship.
uint8_t Background(const ScenePictures& pictures, int oy, int ox, int x, int y) {
    if (y < kBandHeight) {
        uint8_t b = pictures.band[(size_t)y * kSceneWidth + Wrap(x - ox, kSceneWidth)];
        if (b) return b;
    }
    // Scrolling down by oy means reading oy rows higher: with oy = 10, screen row 0 shows sea row
    // 470.
    return pictures.sea[(size_t)Wrap(y - oy, kSceneHeight) * kSceneWidth + x];
}

uint8_t ShipAt(const ScenePictures& pictures, const SceneState& s, int x, int y) {
    int sx = x - s.shipX, sy = y - s.shipY;
    // Outside the picture counts as colour 0, so callers treat it just like a transparent ship
    // pixel.
    if (sx < 0 || sx >= kShipWidth || sy < 0 || sy >= kShipHeight) return 0;
    return pictures.ship[(size_t)sy * kShipWidth + sx];
}

}  // namespace

std::vector<uint8_t> ExpectedRunningFrame(const ScenePictures& pictures, const SceneState& s) {
    std::vector<uint8_t> frame((size_t)kSceneWidth * kSceneHeight);
    int oy = Wrap(s.seaOffset, kSceneHeight), ox = Wrap(s.bandOffset, kSceneWidth);
    for (int y = 0; y < kSceneHeight; y++)
        for (int x = 0; x < kSceneWidth; x++) {
            uint8_t p = pictures.sea[(size_t)Wrap(y - oy, kSceneHeight) * kSceneWidth + x];
            if (uint8_t ship = ShipAt(pictures, s, x, y)) p = ship;
            // The band is laid last, so its text covers the ship as well as the sea.
            if (y < kBandHeight) {
                uint8_t b = pictures.band[(size_t)y * kSceneWidth + Wrap(x - ox, kSceneWidth)];
                if (b) p = b;
            }
            frame[(size_t)y * kSceneWidth + x] = p;
        }
    return frame;
}

void AdvanceScene(SceneState& s) {
    int oldSea = s.seaOffset;
    // The offset passes through 480 before returning to 0. Both wrap to the same picture, so the
    // sea stands still for that one step.
    s.seaOffset = oldSea > 479 ? 0 : oldSea + 1;
    int oldBand = s.bandOffset;
    // Likewise 0 goes to -1 and then to 639, and those last two show the same band.
    s.bandOffset = oldBand < 0 ? 639 : oldBand - 1;
}

void MoveShip(SceneState& s, bool left, bool right, bool up, bool down) {
    // Opposite directions cancel out, and nothing limits the position, so the ship may leave the
    // screen.
    if (left) s.shipX -= 2;
    if (right) s.shipX += 2;
    if (up) s.shipY -= 2;
    if (down) s.shipY += 2;
}

size_t CountDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    // Each element that only the longer vector has counts as a difference, so vectors of unequal
    // length never compare as equal.
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

namespace {

size_t ScreenDifferences(const ScenePictures& pictures, const uint32_t palette[256],
                         const std::vector<uint32_t>& screen, const SceneState& s) {
    std::vector<uint8_t> frame = ExpectedRunningFrame(pictures, s);
    size_t n = 0;
    // Compares colours, not indexes, because two indexes may share a colour. The screen must hold
    // at least a full frame.
    for (size_t i = 0; i < frame.size(); i++) n += palette[frame[i]] != screen[i];
    return n;
}

// The offset whose background agrees with the most pixels of rows first to last (every step-th
// column); the ship covers only a part of them.
int BestSeaOffset(const ScenePictures& pictures, const uint32_t palette[256],
                  const std::vector<uint32_t>& screen) {
    int best = 0;
    // Starting below zero lets offset 0 win even with no matches; on a tie the smallest offset
    // stays.
    long bestCount = -1;
    for (int oy = 0; oy < kSceneHeight; oy++) {
        long count = 0;
        // Starts below the band, whose text would hide the sea.
        for (int y = kBandHeight; y < kSceneHeight; y++)
            for (int x = 0; x < kSceneWidth; x += 3)
                count += palette[pictures.sea[(size_t)Wrap(y - oy, kSceneHeight) * kSceneWidth + x]] ==
                         screen[(size_t)y * kSceneWidth + x];
        if (count > bestCount) bestCount = count, best = oy;
    }
    return best;
}

// The band offset whose text pixels agree with the most pixels of the band.
int BestBandOffset(const ScenePictures& pictures, const uint32_t palette[256],
                   const std::vector<uint32_t>& screen) {
    int best = 0;
    long bestCount = -1;
    for (int ox = 0; ox < kSceneWidth; ox++) {
        long count = 0;
        for (int y = 0; y < kBandHeight; y++)
            for (int x = 0; x < kSceneWidth; x++) {
                uint8_t b = pictures.band[(size_t)y * kSceneWidth + Wrap(x - ox, kSceneWidth)];
                // Counts text pixels only, as the ship or sea shows through the rest. Wrapping
                // merely moves columns around, so each offset tests the same number of pixels and
                // the counts compare fairly.
                if (b) count += palette[b] == screen[(size_t)y * kSceneWidth + x];
            }
        if (count > bestCount) bestCount = count, best = ox;
    }
    return best;
}

// The places to try along one axis: the ship's opaque span [first, last] set against the span of
// pixels that differ from the background [seenFirst, seenLast], from whichever end is not cut off by
// the screen's edge, give or take a few pixels where the ship's colour happens to match the sea.
std::vector<int> Candidates(int first, int last, int seenFirst, int seenLast, int screenSize) {
    std::vector<int> out;
    for (int d = -4; d <= 4; d++) {
        // An end touching the screen's edge may be cut off, so it is not used. With an opaque span
        // of 20 to 100 and differences from 0 to 70, only the right end counts: 70 - 100 = -30,
        // giving -34 to -26.
        if (seenFirst > 0) out.push_back(seenFirst - first + d);
        if (seenLast < screenSize - 1) out.push_back(seenLast - last + d);
        // Both ends touch the edges, so neither is reliable; the left one serves as a guess.
        if (seenFirst == 0 && seenLast == screenSize - 1) out.push_back(seenFirst - first + d);
    }
    std::sort(out.begin(), out.end());
    // Two intact ends usually suggest overlapping places, and each extra one would cost a whole
    // frame comparison.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The bounding box of the ship's opaque pixels within its rows firstRow..lastRow and columns
// firstColumn..lastColumn; maxX and maxY are -1 when there are none.
struct Span {
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
};
Span OpaqueSpan(const std::vector<uint8_t>& ship, int firstRow, int lastRow, int firstColumn,
                int lastColumn) {
    Span span;
    for (int y = std::max(firstRow, 0); y <= std::min(lastRow, kShipHeight - 1); y++)
        for (int x = std::max(firstColumn, 0); x <= std::min(lastColumn, kShipWidth - 1); x++)
            if (ship[(size_t)y * kShipWidth + x]) {
                span.minX = std::min(span.minX, x), span.maxX = std::max(span.maxX, x);
                span.minY = std::min(span.minY, y), span.maxY = std::max(span.maxY, y);
            }
    return span;
}

}  // namespace

SceneMatch FindSceneState(const ScenePictures& pictures, const uint32_t palette[256],
                          const std::vector<uint32_t>& screen) {
    SceneMatch match;
    match.state.seaOffset = BestSeaOffset(pictures, palette, screen);
    match.state.bandOffset = BestBandOffset(pictures, palette, screen);
    int oy = match.state.seaOffset, ox = match.state.bandOffset;

    // Where the screen differs from sea and band, the ship must be.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < kSceneHeight; y++)
        for (int x = 0; x < kSceneWidth; x++)
            if (palette[Background(pictures, oy, ox, x, y)] != screen[(size_t)y * kSceneWidth + x]) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    match.state.shipX = -2 * kShipWidth;  // off the screen, unless seen
    match.state.shipY = -2 * kShipHeight;
    match.differences = ScreenDifferences(pictures, palette, screen, match.state);
    if (maxX < 0) return match;

    // The ship's opaque span along one axis is that of its part on the screen: a ship cut by the
    // bottom edge shows only its mast, far narrower than its hull. Each place along one axis (from
    // the whole ship's span) gives the rows or columns on the screen, and the span of those gives
    // the places along the other.
    Span whole = OpaqueSpan(pictures.ship, 0, kShipHeight - 1, 0, kShipWidth - 1);
    if (whole.maxX < 0) return match;
    auto tryPlace = [&](int sx, int sy) {
        SceneState s = match.state;
        s.shipX = sx, s.shipY = sy;
        size_t n = ScreenDifferences(pictures, palette, screen, s);
        if (n < match.differences) {
            match.state = s;
            match.differences = n;
            match.shipSeen = true;
        }
        return n == 0;
    };
    for (int sy : Candidates(whole.minY, whole.maxY, minY, maxY, kSceneHeight)) {
        Span rows = OpaqueSpan(pictures.ship, std::max(0, -sy), std::min(kShipHeight, kSceneHeight - sy) - 1,
                               0, kShipWidth - 1);
        if (rows.maxX < 0) continue;
        for (int sx : Candidates(rows.minX, rows.maxX, minX, maxX, kSceneWidth))
            if (tryPlace(sx, sy)) return match;
    }
    for (int sx : Candidates(whole.minX, whole.maxX, minX, maxX, kSceneWidth)) {
        Span columns = OpaqueSpan(pictures.ship, 0, kShipHeight - 1, std::max(0, -sx),
                                  std::min(kShipWidth, kSceneWidth - sx) - 1);
        if (columns.maxY < 0) continue;
        for (int sy : Candidates(columns.minY, columns.maxY, minY, maxY, kSceneHeight))
            if (tryPlace(sx, sy)) return match;
    }
    return match;
}
