// text.cpp -- strings drawn with a font sheet: one keyed sprite per character, new lines, word wrap.
#include "draw/text.h"

#include <climits>
#include <cstdint>

namespace {

// Wraps the caller's font image; reused by every call, so text drawing allocates nothing.
// frameCount stays 256 so that every byte value selects its own frame.
SpriteSheet s_textSheet;

// Width in pixels of the word that starts at text: the bytes up to the next space, new line or end.
int64_t WordWidth(const unsigned char* text, int frameWidth) {
    int64_t letters = 0;
    while (text[letters] != 0 && text[letters] != ' ' && text[letters] != '\n') ++letters;
    return letters * frameWidth;
}

// Lays item out as the drawing does, one glyph at a time: place(code, x, y) for each character
// drawn, with the pen's position in 64 bits, so an absurdly long string runs far off the target
// instead of overflowing. The measure shares this walk, so it cannot disagree with the drawing.
template <typename Place>
void LayOut(int targetWidth, int fw, int fh, const TextItem& item, Place place) {
    int64_t penX = item.x;
    int64_t penY = item.y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(item.text); *p != 0; ++p) {
        if (*p == '\n') {
            penX = item.x;
            penY += fh;
        } else if (*p == ' ') {
            bool atMargin = penX == item.x;
            penX += fw;
            // Only a space after some text wraps, so a word that starts a line stays there.
            if (!atMargin && penX + WordWidth(p + 1, fw) > targetWidth) {
                penX = item.x;
                penY += fh + 1;
            }
        } else {
            place(*p, penX, penY);
            penX += fw;
        }
    }
}

void DrawItem(Image* target, const TextItem& item) {
    LayOut(target->width, s_textSheet.frameWidth, s_textSheet.frameHeight, item,
           [target](unsigned char code, int64_t x, int64_t y) {
               if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
                   DrawSprite(target, &s_textSheet, code, (int)x, (int)y, nullptr, kDrawTransparent, 0);
           });
}

int ClampToInt(int64_t value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : (int)value;
}

}  // namespace

void DrawTextItems(Image* target, SpriteSheet* font, const TextItem* items, uint8_t clearFirst) {
    if (target == nullptr) return;
    if (clearFirst != 0) ClearImage(target);
    if (font == nullptr || items == nullptr) return;

    s_textSheet.frameWidth = font->frameWidth;
    s_textSheet.frameHeight = font->frameHeight;
    s_textSheet.image = font->image;
    s_textSheet.frameCount = 256;
    for (const TextItem* item = items; item->text != nullptr; ++item) DrawItem(target, *item);
}

TextSize MeasureTextItem(const Image* target, const SpriteSheet* font, const TextItem& item) {
    TextSize size{0, 0};
    if (!target || !font || !item.text) return size;
    const int fw = font->frameWidth, fh = font->frameHeight;
    int64_t right = item.x, bottom = item.y;
    bool any = false;
    LayOut(target->width, fw, fh, item, [&](unsigned char, int64_t x, int64_t y) {
        any = true;
        if (x + fw > right) right = x + fw;
        if (y + fh > bottom) bottom = y + fh;
    });
    if (any) size = TextSize{ClampToInt(right - item.x), ClampToInt(bottom - item.y)};
    return size;
}
