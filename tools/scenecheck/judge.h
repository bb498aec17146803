// judge.h -- what scenecheck judges in a screenshot of the real demo, each check a verdict with the
// report line that says what it saw. The window tests take the screenshots; these say what is in them.
#pragma once

#include <string>

#include "tools/scenecheck/screenshot.h"

struct Verdict {
    bool pass = false;
    std::string line;  // one line, what was seen and what was wanted, without a newline
};

// The title's text: at least least pixels of its red (red over 60 %, green and blue under 20 %).
Verdict JudgeTitleText(const Screenshot& shot, long least);
// The sea: at least least pixels of its blue (blue over 25 % and over red by more than 10 %).
Verdict JudgeSea(const Screenshot& shot, long least);
// A window's title bar against the same title drawn in a bar with room for it: at least 97 % of the
// whole title's white pixels (each channel over 90 %), and the whole title more than 50 of them.
Verdict JudgeTitleBar(const Screenshot& bar, const Screenshot& whole);
// Two screenshots of a scene that must not have moved between them: no pixel differs.
Verdict JudgeStill(const Screenshot& before, const Screenshot& after);
// Two screenshots of a scene that must have moved: some pixel differs.
Verdict JudgeMoved(const Screenshot& before, const Screenshot& after);
// A screenshot that must be the expected picture pixel for pixel.
Verdict JudgeSame(const Screenshot& shot, const Screenshot& expected);

// How many pixels of the two differ; -1 when their sizes do.
long CountDiffering(const Screenshot& a, const Screenshot& b);
