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

void DrawItem(Image* target, const TextItem& item) {
    const int fw = s_textSheet.frameWidth;
    const int fh = s_textSheet.frameHeight;
    // 64-bit pen: an absurdly long string runs far off the target instead of overflowing.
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
            if (!atMargin && penX + WordWidth(p + 1, fw) > target->width) {
                penX = item.x;
                penY += fh + 1;
            }
        } else {
            if (penX >= INT_MIN && penX <= INT_MAX && penY >= INT_MIN && penY <= INT_MAX)
                DrawSprite(target, &s_textSheet, *p, (int)penX, (int)penY, nullptr, kDrawTransparent, 0);
            penX += fw;
        }
    }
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
