// shapes.h -- lines, rectangle outlines and filled circles drawn in one palette index, and the
// overlap of two rectangles. Each shape is clipped to the target and to the clip rectangle (none:
// the target only), as sprites are, and drawn on the target's surface only, as sprites are.
#pragma once

#include "display/clip.h"
#include "display/image.h"

// The pixels from (x0, y0) to (x1, y1), both ends included: one pixel per column when the line is
// wider than tall, else one per row, each at the nearest pixel to the true line (halves away from
// the start). Draws nothing without a target or a surface.
void DrawLine(Image* target, int x0, int y0, int x1, int y1, int colour, const ClipRect* clip);
// The one-pixel border of rect (inclusive bounds, as every ClipRect); nothing for an empty rect.
void DrawRectOutline(Image* target, const ClipRect& rect, int colour, const ClipRect* clip);
// Every pixel whose centre lies within radius of (x, y): dx * dx + dy * dy <= radius * radius.
// Radius 0 is the centre pixel alone; a negative radius draws nothing.
void FillCircle(Image* target, int x, int y, int radius, int colour, const ClipRect* clip);
// Whether the two rectangles share a pixel; when they do and overlap is given, it gets the shared
// rectangle. An empty rectangle (right < left or bottom < top) overlaps nothing.
bool RectsOverlap(const ClipRect& a, const ClipRect& b, ClipRect* overlap = nullptr);
