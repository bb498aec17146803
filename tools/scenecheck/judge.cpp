// judge.cpp -- the colour counts and comparisons behind scenecheck's checks of the real demo.
#include "tools/scenecheck/judge.h"

namespace {

// Shifts before masking, since >> binds tighter than &, so bits 24 to 31 never count. The result
// runs from 0 to 1: 0xff8000 gives red 1.0 and, from Green, 128 / 255, about 0.50.
double Red(uint32_t rgb) {
    return (rgb >> 16 & 0xff) / 255.0;
}
double Green(uint32_t rgb) {
    return (rgb >> 8 & 0xff) / 255.0;
}
double Blue(uint32_t rgb) {
    return (rgb & 0xff) / 255.0;
}

// The bounds are strict: red must be at least 154 of 255, green and blue at most 50.
bool IsTitleRed(uint32_t rgb) {
    return Red(rgb) > 0.6 && Green(rgb) < 0.2 && Blue(rgb) < 0.2;
}
// Green plays no part. The margin over red keeps greys and white out, as their blue equals their
// red; 0x204060 passes with blue 0.38 against red 0.13.
bool IsSeaBlue(uint32_t rgb) {
    return Blue(rgb) > 0.25 && Blue(rgb) > Red(rgb) + 0.1;
}
bool IsTitleWhite(uint32_t rgb) {
    return Red(rgb) > 0.9 && Green(rgb) > 0.9 && Blue(rgb) > 0.9;
}

// Each true answer from the predicate adds 1.
long Count(const Screenshot& shot, bool (*is)(uint32_t)) {
    long n = 0;
    for (uint32_t rgb : shot.pixels) n += is(rgb);
    return n;
}

std::string Size(const Screenshot& s) {
    return std::to_string(s.width) + " by " + std::to_string(s.height);
}

// The verdict on a count of pixels that must reach least.
Verdict AtLeast(const char* what, long n, long least) {
    return {n >= least, std::string(what) + ": " + std::to_string(n) + " pixels, at least " +
                            std::to_string(least) + " wanted"};
}

// The verdict on two screenshots of sizes that differ: none.
Verdict Unlike(const char* what, const Screenshot& a, const Screenshot& b) {
    return {false, std::string(what) + ": the screenshots are " + Size(a) + " and " + Size(b)};
}

}  // namespace

// Compares all 32 bits of each pixel, including the top byte that the colour tests ignore.
long CountDiffering(const Screenshot& a, const Screenshot& b) {
    // Must come before the loop, which indexes b by a's length. Equal pixel totals are not enough:
    // 2 by 6 against 3 by 4 gives -1.
    if (a.width != b.width || a.height != b.height) return -1;
    long n = 0;
    for (size_t i = 0; i < a.pixels.size(); i++) n += a.pixels[i] != b.pixels[i];
    return n;
}

Verdict JudgeTitleText(const Screenshot& shot, long least) {
    return AtLeast("red title text", Count(shot, IsTitleRed), least);
}

Verdict JudgeSea(const Screenshot& shot, long least) {
    return AtLeast("sea", Count(shot, IsSeaBlue), least);
}

Verdict JudgeTitleBar(const Screenshot& bar, const Screenshot& whole) {
    long shown = Count(bar, IsTitleWhite), all = Count(whole, IsTitleWhite);
    // Without this floor a blank reference would pass below, as 0 >= 0 holds.
    if (all <= 50)
        return {false, "title bar: the whole title shows " + std::to_string(all) +
                           " white pixels, more than 50 wanted"};
    // The same title in the same font: the same pixels, give or take the title's place in its bar.
    return {shown * 100 >= all * 97, "title bar: " + std::to_string(shown) + " of the whole title's " +
                                         std::to_string(all) + " white pixels, at least 97 % wanted"};
}

Verdict JudgeStill(const Screenshot& before, const Screenshot& after) {
    long n = CountDiffering(before, after);
    if (n < 0) return Unlike("still", before, after);
    return {n == 0, "still: " + std::to_string(n) + " pixels moved, none wanted"};
}

Verdict JudgeMoved(const Screenshot& before, const Screenshot& after) {
    long n = CountDiffering(before, after);
    // A -1 would fail the test below anyway; catching it here makes the report give both sizes
    // instead of a count of -1.
    if (n < 0) return Unlike("moved", before, after);
    return {n > 0, "moved: " + std::to_string(n) + " pixels moved, some wanted"};
}

Verdict JudgeSame(const Screenshot& shot, const Screenshot& expected) {
    long n = CountDiffering(shot, expected);
    if (n < 0) return Unlike("same", shot, expected);
    return {n == 0, "same: " + std::to_string(n) + " pixels differ from the expected picture, none wanted"};
}
