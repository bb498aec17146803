// flotsam_model.cpp -- Flotsam's frames, pixel by pixel from its pictures and the font's glyphs.
#include "examples/flotsam/tests/flotsam_model.h"

#include "draw/font.h"

namespace {

// The remainder of a negative number is negative or zero in C++, hence the added period: Wrap(-8,
// 640) is 632. The period must be above 0.
int Wrap(int v, int period) {
    return (v % period + period) % period;
}

void Put(ModelFrame& frame, int x, int y, uint8_t colour) {
    // Pictures and glyphs write through here, so they may hang over any edge of the frame without
    // touching memory outside it.
    if (x >= 0 && x < kModelWidth && y >= 0 && y < kModelHeight) frame[(size_t)y * kModelWidth + x] = colour;
}

void Glyphs(ModelFrame& frame, const std::string& text, int x, int y, int xScale, int yScale,
            uint8_t colour) {
    for (size_t i = 0; i < text.size(); i++) {
        // Eight bytes a glyph, one a row, so 'A' (65) starts at byte 520. The cast keeps
        // characters above 127 from giving a negative index.
        const uint8_t* glyph = &g_fontGlyphs[(uint8_t)text[i] * 8];
        // Dividing by the scale repeats each glyph pixel: at xScale 2, columns 0 and 1 both test
        // bit 0x80, the leftmost, and columns 2 and 3 test 0x40. Clear bits leave the frame as it
        // was.
        for (int r = 0; r < 8 * yScale; r++)
            for (int c = 0; c < 8 * xScale; c++)
                if (glyph[r / yScale] & (0x80 >> (c / xScale)))
                    Put(frame, x + (int)i * 8 * xScale + c, y + r, colour);
    }
}

}  // namespace

// Works the drift out for itself instead of calling CloudOffset and SeaOffset, so a mistake in
// those shows up as a difference.
ModelFrame ModelSky(const ModelPictures& pictures, uint32_t steps) {
    ModelFrame frame((size_t)kModelWidth * kModelHeight);
    int clouds = (int)(steps / 4), sea = -(int)steps;
    for (int y = 0; y < kModelHeight; y++) {
        // Each pixel looks back to the column it came from, x - shift. After 8 steps, column 0
        // shows the sky's column 638 above row 360 and column 8 below it.
        int shift = y < 360 ? clouds : sea;
        for (int x = 0; x < kModelWidth; x++)
            frame[(size_t)y * kModelWidth + x] =
                pictures.sky[(size_t)y * kModelWidth + Wrap(x - shift, kModelWidth)];
    }
    return frame;
}

// The pixels must hold width * height indexes, row after row.
void ModelPicture(ModelFrame& frame, const uint8_t* pixels, int width, int height, int x, int y) {
    for (int r = 0; r < height; r++)
        for (int c = 0; c < width; c++)
            if (uint8_t p = pixels[(size_t)r * width + c]) Put(frame, x + c, y + r, p);
}

void ModelText(ModelFrame& frame, const std::string& text, int x, int y, int xScale, int yScale,
               uint8_t colour, uint8_t shadow) {
    // Any negative x asks for centring, so text cannot be placed partly off the left edge. "LEVEL
    // 1" at scale 2 is 7 * 16 = 112 wide and starts at 264.
    if (x < 0) x = (kModelWidth - (int)text.size() * 8 * xScale) / 2;
    Glyphs(frame, text, x + 2, y + 2, xScale, yScale, shadow);
    Glyphs(frame, text, x, y, xScale, yScale, colour);
}

// Overlapping pixels depend on the order of painting, so it has to stay that of DrawRound: sky,
// items, boat, words.
ModelFrame ModelRound(const ModelPictures& pictures, const ModelColours& colours, const Round& round) {
    ModelFrame frame = ModelSky(pictures, round.steps);
    for (const Item& item : round.items)
        if (item.live)
            ModelPicture(frame, &pictures.items[(size_t)item.kind * kItemSize * kItemSize], kItemSize,
                         kItemSize, item.x, ItemTop(item));
    // After a hit the boat blinks: away for four steps in every eight.
    if (round.blink <= 0 || round.blink % 8 < 4)
        ModelPicture(frame, pictures.boat.data(), kBoatWidth, kBoatHeight, round.boatX, kBoatTop);
    ModelText(frame, "SCORE " + std::to_string(round.score), 12, 10, 2, 2, colours.white, colours.dark);
    ModelText(frame, "LEVEL " + std::to_string(RoundLevel(round)), -1, 10, 2, 2, colours.white, colours.dark);
    // 516 is 640 - 12 - 7 * 16, the place DrawRound works out for a single digit of lives.
    ModelText(frame, "LIVES " + std::to_string(round.lives), 516, 10, 2, 2, colours.white, colours.dark);
    return frame;
}

// The words and places are written out again here, so a change to DrawTitle needs the same change
// in this function.
ModelFrame ModelTitle(const ModelPictures& pictures, const ModelColours& colours, int best) {
    ModelFrame frame = ModelSky(pictures, 0);
    const uint8_t w = colours.white, d = colours.dark;
    ModelText(frame, "FLOTSAM", -1, 56, 4, 4, colours.gold, d);
    ModelText(frame, "A wreck is spilling its cargo. Catch what falls,", -1, 120, 1, 2, w, d);
    ModelText(frame, "and keep your boat from under the cannonballs!", -1, 140, 1, 2, w, d);
    const char* const labels[4] = {"10", "25", "100", "AVOID"};
    for (int kind = 0; kind < 4; kind++) {
        int x = 152 + 96 * kind;
        ModelPicture(frame, &pictures.items[(size_t)kind * kItemSize * kItemSize], kItemSize, kItemSize, x,
                     180);
        // The item's middle less half the label's width: "100" starts at x + 16 - 12 = x + 4.
        ModelText(frame, labels[kind], x + 16 - 4 * (int)std::string(labels[kind]).size(), 220, 1, 2, w, d);
    }
    ModelText(frame, "Left and Right move the boat.  F5 pauses, F4 resumes.", -1, 262, 1, 2, w, d);
    ModelText(frame, "Three hits sink it.  Esc leaves.", -1, 282, 1, 2, w, d);
    if (best > 0) ModelText(frame, "BEST " + std::to_string(best), -1, 408, 2, 2, w, d);
    // 272 centres a boat 96 pixels wide: (640 - 96) / 2.
    ModelPicture(frame, pictures.boat.data(), kBoatWidth, kBoatHeight, 272, kBoatTop);
    ModelText(frame, "Press F1 To Start", -1, 440, 2, 2, w, d);
    return frame;
}

// Adds to the frame it is given, which should already hold the round's last picture from
// ModelRound.
void ModelGameOver(ModelFrame& frame, const ModelColours& colours, int score, int best) {
    ModelText(frame, "SUNK!", -1, 120, 4, 4, colours.gold, colours.dark);
    ModelText(frame, "SCORE " + std::to_string(score), -1, 186, 2, 2, colours.white, colours.dark);
    // The joined number belongs to the second choice alone. A score of 0 with a best of 0 reads
    // "BEST 0".
    ModelText(frame, score > 0 && score >= best ? "A NEW BEST!" : "BEST " + std::to_string(best), -1, 214, 2,
              2, colours.white, colours.dark);
    ModelText(frame, "F1 plays again, Esc leaves.", -1, 256, 1, 2, colours.white, colours.dark);
}

void ModelPaused(ModelFrame& frame, const ModelColours& colours, bool lostFocus) {
    ModelText(frame, "PAUSED", -1, 160, 4, 4, colours.gold, colours.dark);
    if (lostFocus) ModelText(frame, "The window lost the focus.", -1, 216, 1, 2, colours.white, colours.dark);
    // Moves down to 240 only when the line about the focus has taken row 216.
    ModelText(frame, "F4 resumes", -1, lostFocus ? 240 : 216, 1, 2, colours.white, colours.dark);
}

std::string FirstDifference(const ModelFrame& actual, const ModelFrame& expected) {
    // Checked first, so that the loop below can index both frames by the length of one.
    if (actual.size() != expected.size()) return "size " + std::to_string(actual.size());
    // Goes row by row from the top, and the index is turned back into a place: 1290 is (10, 2).
    for (size_t i = 0; i < actual.size(); i++)
        if (actual[i] != expected[i])
            return "(" + std::to_string(i % kModelWidth) + ", " + std::to_string(i / kModelWidth) + ") is " +
                   std::to_string(actual[i]) + ", expected " + std::to_string(expected[i]);
    return "";
}
