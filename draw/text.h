// text.h -- lists of strings drawn with a font sheet, with new lines and word wrap.
#pragma once

#include "draw/sprite.h"

struct TextItem {
    const char* text;  // null ends the list
    int x;
    int y;
};

// Draws each item's text, one keyed font frame per byte, starting at (x, y) on target's surface:
// '\n' starts a new line at x, and a space after some text wraps the line when the next word would
// pass the target's right edge. Clears the whole target first when clearFirst is not 0. Nothing is
// drawn without a target, font or items; items ends at the first null text.
void DrawTextItems(Image* target, SpriteSheet* font, const TextItem* items, uint8_t clearFirst);

// The box that DrawTextItems would cover with item's glyphs on target: from (item.x, item.y) to
// the right edge of the rightmost glyph and the bottom of the lowest, laid out (new lines, word
// wrap at target's width) exactly as the drawing lays it out. Spaces and new lines alone cover
// nothing: 0 by 0, as for a missing target, font or text.
struct TextSize {
    int width;
    int height;
};
TextSize MeasureTextItem(const Image* target, const SpriteSheet* font, const TextItem& item);
