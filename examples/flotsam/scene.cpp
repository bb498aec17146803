// scene.cpp -- drawing Flotsam: the drifting sky and sea, what falls, the boat and the words.
#include "scene.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include <sea-scroll/common/report.h>
#include <sea-scroll/display/bitmap.h>
#include <sea-scroll/draw/font.h>
#include <sea-scroll/draw/text.h>
#include <sea-scroll/draw/wrap.h>

namespace {

// Inclusive bounds one past the screen, as the demo's: only the frame's own edges clip.
const ClipRect s_screenClip = {0, kScreenWidth, 0, kScreenHeight};

// One line of text centred across the screen at y, with its shadow two pixels down and right.
void DrawCentred(Image* target, SpriteSheet* font, SpriteSheet* shadow, const char* text, int y) {
    // A font that is null leaves its words out, while a missing shadow sheet costs only the
    // shadow.
    if (!font) return;
    // The width is measured in the sheet's own scale, so one rule centres every size: a text 112
    // pixels wide starts at (640 - 112) / 2 = 264. A text wider than the screen gets a negative x.
    int x = (kScreenWidth - MeasureTextItem(target, font, TextItem{text, 0, y}).width) / 2;
    if (shadow) {
        // The shadow goes down first, so that the words cover it where the two overlap.
        TextItem under[2] = {{text, x + 2, y + 2}, {nullptr, 0, 0}};
        DrawTextItems(target, shadow, under, 0);
    }
    TextItem items[2] = {{text, x, y}, {nullptr, 0, 0}};
    DrawTextItems(target, font, items, 0);
}

// Like DrawCentred, but the caller fixes the left edge, so a number that gains digits grows to the
// right and its label stays put.
void DrawAt(Image* target, SpriteSheet* font, SpriteSheet* shadow, const char* text, int x, int y) {
    if (!font) return;
    if (shadow) {
        TextItem under[2] = {{text, x + 2, y + 2}, {nullptr, 0, 0}};
        DrawTextItems(target, shadow, under, 0);
    }
    TextItem items[2] = {{text, x, y}, {nullptr, 0, 0}};
    DrawTextItems(target, font, items, 0);
}

// Either branch fills the whole target, which is why DrawRound and DrawTitle call this first and
// clear nothing themselves.
void DrawSky(Image* target, const ScenePictures& pictures, uint32_t steps) {
    if (!pictures.sky) {
        ClearImage(target);
        return;
    }
    int cloud = CloudOffset(steps), sea = SeaOffset(steps);
    // One entry for each band of 480 / 4 = 120 rows: rows 0 to 359 take the clouds' offset, 360 to
    // 479 the sea's. After 8 steps that is 2 and 632, and 632 round a width of 640 is 8 to the
    // left.
    const int rows[4] = {cloud, cloud, cloud, sea};
    const int column = 0;
    DrawWrapped(target, pictures.sky, 4, rows, 1, &column, &s_screenClip, kDrawOpaque, 0);
}

// An image of the file's size, loaded; null, with the failure's line, when it cannot be had.
Image* LoadPicture(const char* fileName, int width, int height) {
    // The caller owns the image returned. The size asked for is the size the layout counts on.
    Image* image = CreateImage(width, height);
    if (image && LoadBitmapImage(fileName, image)) return image;
    // Reached when the image could not be made as well as when the file did not load into it.
    DestroyImage(image);
    WriteLoadFailureLine("the game goes on without it");
    return nullptr;
}

}  // namespace

// Each load is tried whatever became of the one before. The pointers are overwritten without being
// freed, so loading again needs ReleaseScenePictures first.
bool LoadScenePictures(ScenePictures& pictures) {
    bool ok = LoadBitmapPalette("sky.bmp");
    if (!ok) WriteLoadFailureLine("the game goes on with the default palette");
    pictures.sky = LoadPicture("sky.bmp", kScreenWidth, kScreenHeight);
    pictures.boat = LoadPicture("boat.bmp", kBoatWidth, kBoatHeight);
    // The four frames stand in one column, so frame n begins at row n * kItemSize.
    if (Image* items = LoadPicture("items.bmp", kItemSize, 4 * kItemSize)) {
        pictures.items = new (std::nothrow) SpriteSheet{kItemSize, kItemSize, items, 4};
        // No sheet holds the image in this case, so it has to be destroyed here.
        if (!pictures.items) DestroyImage(items);
    }
    // After the palette: each colour is matched to the palette just loaded.
    const RgbColour gold{255, 228, 130}, white{252, 248, 232}, dark{20, 15, 10};
    pictures.big = BuildFontSheet(4, 4, gold, RgbColour{0, 0, 0});
    pictures.medium = BuildFontSheet(2, 2, white, RgbColour{0, 0, 0});
    pictures.small = BuildFontSheet(1, 2, white, RgbColour{0, 0, 0});
    // A sheet has its colour built in, so every size of text needs a dark sheet of its own.
    pictures.shadow = BuildFontSheet(1, 2, dark, RgbColour{0, 0, 0});
    pictures.shadowBig = BuildFontSheet(4, 4, dark, RgbColour{0, 0, 0});
    pictures.shadowMedium = BuildFontSheet(2, 2, dark, RgbColour{0, 0, 0});
    // The fonts do not count towards the result: without one, DrawAt and DrawCentred skip its
    // words.
    return ok && pictures.sky && pictures.boat && pictures.items;
}

void ReleaseScenePictures(ScenePictures& pictures) {
    DestroyImage(pictures.sky);
    DestroyImage(pictures.boat);
    for (SpriteSheet* sheet : {pictures.items, pictures.big, pictures.medium, pictures.small, pictures.shadow,
                               pictures.shadowBig, pictures.shadowMedium})
        FreeSpriteSheet(sheet);
    // Back to null pointers, so nothing here still points at freed pictures.
    pictures = ScenePictures{};
}

int CloudOffset(uint32_t steps) {
    // Steps 0 to 3 give 0, step 4 gives 1, step 2559 gives 639 and step 2560 is back at 0.
    return (int)(steps / 4 % kScreenWidth);
}

int SeaOffset(uint32_t steps) {
    // The inner remainder keeps the unsigned subtraction from going below zero. The outer one
    // turns 640 into 0: step 0 gives 0, step 1 gives 639, step 640 gives 0 again.
    return (int)((kScreenWidth - steps % kScreenWidth) % kScreenWidth);
}

// Painted from back to front, and the round is only read, so drawing never advances the game.
void DrawRound(Image* target, const ScenePictures& pictures, const Round& round) {
    DrawSky(target, pictures, round.steps);
    for (const Item& item : round.items) {
        if (!item.live) continue;
        // The kind doubles as the frame number, so ItemKind and the order of frames in items.bmp
        // must change together.
        DrawSprite(target, pictures.items, item.kind, item.x, ItemTop(item), &s_screenClip, kDrawTransparent,
                   0);
    }
    // After the items, so the boat covers one that overlaps it.
    if (BoatShown(round))
        DrawImage(target, pictures.boat, round.boatX, kBoatTop, &s_screenClip, kDrawTransparent, 0);

    char line[64];
    std::snprintf(line, sizeof line, "SCORE %d", round.score);
    DrawAt(target, pictures.medium, pictures.shadowMedium, line, 12, 10);
    std::snprintf(line, sizeof line, "LEVEL %d", RoundLevel(round));
    // Measured anew each frame: going from LEVEL 9 to LEVEL 10 moves the start from 264 to 256.
    DrawCentred(target, pictures.medium, pictures.shadowMedium, line, 10);
    std::snprintf(line, sizeof line, "LIVES %d", round.lives);
    // Seven glyphs of 16 pixels, as in "LIVES 3", start at 516 and end 12 pixels from the right
    // edge. A second digit would run to 644, past the screen.
    DrawAt(target, pictures.medium, pictures.shadowMedium, line, kScreenWidth - 12 - 7 * 16, 10);
}

void DrawTitle(Image* target, const ScenePictures& pictures, int best) {
    // Step 0 puts both offsets at 0, so the sky stands still.
    DrawSky(target, pictures, 0);
    DrawCentred(target, pictures.big, pictures.shadowBig, "FLOTSAM", 56);
    DrawCentred(target, pictures.small, pictures.shadow, "A wreck is spilling its cargo. Catch what falls,",
                120);
    DrawCentred(target, pictures.small, pictures.shadow, "and keep your boat from under the cannonballs!",
                140);
    // In the order of the frames in items.bmp, since one index picks both the picture and its
    // label.
    static const char* const kLabels[4] = {"10", "25", "100", "AVOID"};
    for (int kind = 0; kind < 4; ++kind) {
        int x = 152 + kind * 96;
        DrawSprite(target, pictures.items, (uint8_t)kind, x, 180, &s_screenClip, kDrawTransparent, 0);
        // The small font is 8 pixels wide. Under a 32-pixel item "100" takes 24 and starts 4
        // pixels in, while "AVOID" takes 40 and starts 4 pixels before it.
        int width = (int)std::strlen(kLabels[kind]) * 8;
        DrawAt(target, pictures.small, pictures.shadow, kLabels[kind], x + (kItemSize - width) / 2, 220);
    }
    DrawCentred(target, pictures.small, pictures.shadow,
                "Left and Right move the boat.  F5 pauses, F4 resumes.", 262);
    DrawCentred(target, pictures.small, pictures.shadow, "Three hits sink it.  Esc leaves.", 282);
    if (best > 0) {
        char line[40];
        std::snprintf(line, sizeof line, "BEST %d", best);
        DrawCentred(target, pictures.medium, pictures.shadowMedium, line, 408);
    }
    DrawImage(target, pictures.boat, (kScreenWidth - kBoatWidth) / 2, kBoatTop, &s_screenClip,
              kDrawTransparent, 0);
    DrawCentred(target, pictures.medium, pictures.shadowMedium, "Press F1 To Start", 440);
}

// Draws words only, so the target must already hold the round's frame.
void DrawPaused(Image* target, const ScenePictures& pictures, bool lostFocus) {
    DrawCentred(target, pictures.big, pictures.shadowBig, "PAUSED", 160);
    if (lostFocus) DrawCentred(target, pictures.small, pictures.shadow, "The window lost the focus.", 216);
    // The reason, when given, takes row 216 and pushes this line down to 240.
    DrawCentred(target, pictures.small, pictures.shadow, "F4 resumes", lostFocus ? 240 : 216);
}

void DrawGameOver(Image* target, const ScenePictures& pictures, int score, int best) {
    DrawCentred(target, pictures.big, pictures.shadowBig, "SUNK!", 120);
    char line[48];
    std::snprintf(line, sizeof line, "SCORE %d", score);
    DrawCentred(target, pictures.medium, pictures.shadowMedium, line, 186);
    // A score equal to the best counts as new, since the best may already have been raised to it:
    // 75 against 75 gives "A NEW BEST!". A score of 0 never does. That text has no conversion, so
    // the extra argument is ignored.
    std::snprintf(line, sizeof line, score > 0 && score >= best ? "A NEW BEST!" : "BEST %d", best);
    DrawCentred(target, pictures.medium, pictures.shadowMedium, line, 214);
    DrawCentred(target, pictures.small, pictures.shadow, "F1 plays again, Esc leaves.", 256);
}
