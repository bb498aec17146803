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
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/scenecheck/judge.h"
#include "tools/scenecheck/scene.h"

namespace {

// A check: its name, its arguments after the name (screenshots, then an optional or required
// count) and how it is judged from them.
struct Check {
    const char* name;
    const char* usage;
    int shots;    // screenshots it reads
    bool counts;  // a count follows them
    long least;   // the count when none is given; -1: one must be given
    Verdict (*one)(const Screenshot&, long);
    Verdict (*two)(const Screenshot&, const Screenshot&);
};

Verdict Scene(const Screenshot& shot, long) {
    return JudgeScene(shot);
}

const Check kChecks[] = {
    {"title", "SHOT [LEAST]", 1, true, 500, JudgeTitleText, nullptr},
    {"sea", "SHOT LEAST", 1, true, -1, JudgeSea, nullptr},
    {"still", "BEFORE AFTER", 2, false, 0, nullptr, JudgeStill},
    {"moved", "BEFORE AFTER", 2, false, 0, nullptr, JudgeMoved},
    {"same", "SHOT EXPECTED", 2, false, 0, nullptr, JudgeSame},
    {"scene", "SHOT", 1, false, 0, Scene, nullptr},
};

int Usage() {
    std::fputs("usage: scenecheck CHECK FILES... (screenshots are binary PPMs); the checks:\n", stderr);
    for (const Check& check : kChecks) std::fprintf(stderr, "  scenecheck %s %s\n", check.name, check.usage);
    return 2;
}

// A count of pixels: a whole number from 0 on, or -1.
long ReadCount(const char* text) {
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(text, &end, 10);
    return errno || end == text || *end || n < 0 ? -1 : n;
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
    int given = argc - 2;
    bool countGiven = check->counts && given == check->shots + 1;
    if (given != check->shots && !countGiven) return Usage();
    if (check->counts && !countGiven && check->least < 0) return Usage();
    long least = countGiven ? ReadCount(argv[2 + check->shots]) : check->least;
    if (least < 0) {
        std::fprintf(stderr, "scenecheck: '%s' is no count of pixels\n", argv[2 + check->shots]);
        return 2;
    }

    Screenshot shots[2];
    for (int i = 0; i < check->shots; i++) {
        std::string why;
        if (!ReadScreenshot(argv[2 + i], &shots[i], &why)) {
            std::fprintf(stderr, "scenecheck: %s %s\n", argv[2 + i], why.c_str());
            return 2;
        }
    }
    Verdict verdict = check->one ? check->one(shots[0], least) : check->two(shots[0], shots[1]);
    std::printf("%s\n", verdict.line.c_str());
    return verdict.pass ? 0 : 1;
}
