// places.cpp -- the boxes of a colour behind scenecheck's checks of the template's ball and text.
#include "tools/scenecheck/places.h"

#include <algorithm>

namespace {

constexpr int kBall = 31;  // the ball's disc across, in pixels

// The shift binds before the mask, so on 0xRRGGBB a shift of 16 gives red, 8 green and 0 blue.
int Channel(uint32_t rgb, int shift) {
    return rgb >> shift & 0xff;
}

// An empty box would otherwise read as 0x0+0+0 in a report line.
std::string Where(const PixelBox& box) {
    return box.any ? box.Text() : "none";
}

}  // namespace

std::string PixelBox::Text() const {
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
           std::to_string(y);
}

// The thresholds are fractions of 255, as ImageMagick's fx compares them: a channel passes 60 % when
// it is over 153.
bool IsBallYellow(uint32_t rgb) {
    // Whole-number products keep the limits exact: red passes from 154 (15400 over 15300), green
    // from 128 (12800 over 12750), and blue up to 114 (11400 under 11475).
    return Channel(rgb, 16) * 100 > 60 * 255 && Channel(rgb, 8) * 100 > 50 * 255 &&
           Channel(rgb, 0) * 100 < 45 * 255;
}

bool IsTextWhite(uint32_t rgb) {
    return Channel(rgb, 16) * 10 > 9 * 255 && Channel(rgb, 8) * 10 > 9 * 255 &&
           Channel(rgb, 0) * 10 > 9 * 255;
}

PixelBox FindBox(const Screenshot& shot, bool (*is)(uint32_t)) {
    // Each edge starts beyond the far side, so the first matching pixel sets all four; right stays
    // -1 when nothing matches.
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; y++)
        for (int x = 0; x < shot.width; x++)
            if (is(shot.pixels[(size_t)y * shot.width + x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    // Both edges belong to the box, hence the 1: columns 10 to 40 are 31 wide.
    return {true, left, top, right - left + 1, bottom - top + 1};
}

Verdict JudgeBall(const Screenshot& shot, long x, long y) {
    PixelBox box = FindBox(shot, IsBallYellow);
    PixelBox want{true, (int)x, (int)y, kBall, kBall};
    // Equal text means equal size and corner. One stray yellow pixel outside the ball stretches
    // the box and fails the check.
    return {box.any && box.Text() == want.Text(),
            "ball: yellow at " + Where(box) + ", " + want.Text() + " wanted"};
}

Verdict JudgeRight(const Screenshot& before, const Screenshot& after, long least) {
    PixelBox from = FindBox(before, IsBallYellow), to = FindBox(after, IsBallYellow);
    std::string line = "right: the ball from " + Where(from) + " to " + Where(to);
    // The size is settled first, because a ball partly hidden or cut off has a box whose corner
    // may not be the ball's.
    bool balls = from.any && to.any && from.width == kBall && from.height == kBall && to.width == kBall &&
                 to.height == kBall;
    if (!balls)
        return {false, line + ", a " + std::to_string(kBall) + " by " + std::to_string(kBall) +
                           " ball wanted in both"};
    if (to.y != from.y) return {false, line + ", the same rows wanted"};
    long dx = to.x - from.x;
    // With LEAST 10, a move from 100 to 112 passes and one to 113 fails as odd. A move left gives
    // a negative dx, which fails for a LEAST from 0 on.
    return {dx >= least && dx % 2 == 0, line + ", " + std::to_string(dx) +
                                            " pixels right; an even number, at least " +
                                            std::to_string(least) + ", wanted"};
}

Verdict JudgeText(const Screenshot& shot, long x, long y, long width, long height) {
    PixelBox box = FindBox(shot, IsTextWhite);
    PixelBox room{true, (int)x, (int)y, (int)width, (int)height};
    // The far edges are exclusive, so text that exactly fills the room passes. The sums are made
    // in long; main's limit of 1000000000 a number keeps them within 32 bits.
    bool inside = box.any && box.x >= x && box.y >= y && box.x + box.width <= x + width &&
                  box.y + box.height <= y + height;
    return {inside, "text: white at " + Where(box) + ", within " + room.Text() + " wanted"};
}
