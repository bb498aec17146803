// places.h -- scenecheck's checks of where things are in a screenshot: the template game's ball and
// its line of text, each found as the box that holds every pixel of its colour.
#pragma once

#include <string>

#include "tools/scenecheck/judge.h"

// The box (as ImageMagick writes one: WxH+X+Y) holding every pixel that passes is; empty when none.
struct PixelBox {
    bool any = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string Text() const;
};
PixelBox FindBox(const Screenshot& shot, bool (*is)(uint32_t));
bool IsBallYellow(uint32_t rgb);  // red over 60 %, green over 50 %, blue under 45 %
bool IsTextWhite(uint32_t rgb);   // each channel over 90 %

// The ball, a disc 31 pixels across: its yellow box is 31 by 31 with its corner at x, y.
Verdict JudgeBall(const Screenshot& shot, long x, long y);
// The ball moved right between two screenshots: the same 31 by 31 box on the same rows, least or
// more pixels to the right, by an even number (it moves 2 pixels a frame).
Verdict JudgeRight(const Screenshot& before, const Screenshot& after, long least);
// The line of text: some white, and all of it inside the width by height box at x, y.
Verdict JudgeText(const Screenshot& shot, long x, long y, long width, long height);
