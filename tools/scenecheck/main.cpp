// main.cpp -- scenecheck, the one judge of the window tests' screenshots (binary PPMs): each check
// prints one report line, what it saw and what it wanted, and exits 0 when the screenshot passes, 1
// when it does not, 2 for a bad command line or a file that is no screenshot.
//
//   scenecheck title SHOT [LEAST]      the title's red text (at least LEAST pixels, default 500)
//   scenecheck sea SHOT LEAST          the sea's blue, at least LEAST pixels
//   scenecheck still BEFORE AFTER      nothing moved between the two
//   scenecheck moved BEFORE AFTER      something moved between the two
//   scenecheck same SHOT EXPECTED      the screenshot is the expected picture, pixel for pixel
//   scenecheck scene SHOT              the screenshot (640 by 480) is exactly one frame of the running
//                                      scene drawn from the assets in the working directory
//   scenecheck titlebar BAR WHOLE      a window's title bar shows its title whole: as many of its white
//                                      pixels as the same title in a bar with room for it (97 %)
//   scenecheck ball SHOT X Y           the template's ball (31 by 31) has its corner at X, Y
//   scenecheck right BEFORE AFTER LEAST  the ball moved right on its rows, by LEAST or more, evenly
//   scenecheck text SHOT X Y W H       the white text lies inside the W by H box at X, Y
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/scenecheck/judge.h"
#include "tools/scenecheck/places.h"
#include "tools/scenecheck/scene.h"

namespace {

// A check: its name, its arguments after the name (screenshots, then numbers, the last of which
// may be left out for its default) and how it is judged from them.
struct Check {
    const char* name;
    const char* usage;
    int shots;    // screenshots it reads
    int numbers;  // numbers that follow them
    long least;   // the last number when it is left out; -1: it must be given
    Verdict (*judge)(const Screenshot* shots, const long* numbers);
};

const Check kChecks[] = {
    {"title", "SHOT [LEAST]", 1, 1, 500,
     [](const Screenshot* s, const long* n) { return JudgeTitleText(s[0], n[0]); }},
    {"sea", "SHOT LEAST", 1, 1, -1, [](const Screenshot* s, const long* n) { return JudgeSea(s[0], n[0]); }},
    {"still", "BEFORE AFTER", 2, 0, -1,
     [](const Screenshot* s, const long*) { return JudgeStill(s[0], s[1]); }},
    {"moved", "BEFORE AFTER", 2, 0, -1,
     [](const Screenshot* s, const long*) { return JudgeMoved(s[0], s[1]); }},
    {"same", "SHOT EXPECTED", 2, 0, -1,
     [](const Screenshot* s, const long*) { return JudgeSame(s[0], s[1]); }},
    {"scene", "SHOT", 1, 0, -1, [](const Screenshot* s, const long*) { return JudgeScene(s[0]); }},
    {"titlebar", "BAR WHOLE", 2, 0, -1,
     [](const Screenshot* s, const long*) { return JudgeTitleBar(s[0], s[1]); }},
    {"ball", "SHOT X Y", 1, 2, -1,
     [](const Screenshot* s, const long* n) { return JudgeBall(s[0], n[0], n[1]); }},
    {"right", "BEFORE AFTER LEAST", 2, 1, -1,
     [](const Screenshot* s, const long* n) { return JudgeRight(s[0], s[1], n[0]); }},
    {"text", "SHOT X Y W H", 1, 4, -1,
     [](const Screenshot* s, const long* n) { return JudgeText(s[0], n[0], n[1], n[2], n[3]); }},
};

int Usage() {
    std::fputs("usage: scenecheck CHECK FILES... (screenshots are binary PPMs); the checks:\n", stderr);
    for (const Check& check : kChecks) std::fprintf(stderr, "  scenecheck %s %s\n", check.name, check.usage);
    return 2;
}

// A number of pixels: a whole number from 0 on, or -1.
long ReadNumber(const char* text) {
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return errno || end == text || *end || n < 0 || n > 1000000000 ? -1 : n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const Check* check = nullptr;
    for (const Check& c : kChecks)
        if (std::strcmp(argv[1], c.name) == 0) check = &c;
    if (!check) {
        std::fprintf(stderr, "scenecheck: no check '%s'\n", argv[1]);
        return Usage();
    }
    int given = argc - 2 - check->shots;
    bool lastLeftOut = check->numbers > 0 && check->least >= 0 && given == check->numbers - 1;
    if (given != check->numbers && !lastLeftOut) return Usage();
    long numbers[4] = {0, 0, 0, 0};
    for (int i = 0; i < check->numbers; i++) {
        if (lastLeftOut && i == check->numbers - 1) {
            numbers[i] = check->least;
            continue;
        }
        const char* text = argv[2 + check->shots + i];
        numbers[i] = ReadNumber(text);
        if (numbers[i] < 0) {
            std::fprintf(stderr, "scenecheck: '%s' is no number of pixels\n", text);
            return 2;
        }
    }

    Screenshot shots[2];
    for (int i = 0; i < check->shots; i++) {
        std::string why;
        if (!ReadScreenshot(argv[2 + i], &shots[i], &why)) {
            std::fprintf(stderr, "scenecheck: %s %s\n", argv[2 + i], why.c_str());
            return 2;
        }
    }
    Verdict verdict = check->judge(shots, numbers);
    std::printf("%s\n", verdict.line.c_str());
    return verdict.pass ? 0 : 1;
}
