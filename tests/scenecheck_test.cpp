// scenecheck_test.cpp -- the judge of the window tests' screenshots on small fixture pictures: for
// each check a screenshot that passes and one wrong in each way it judges, the PPM reader on files
// that are no screenshot, and the program's exit status and report line for each outcome.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tools/scenecheck/judge.h"
#include "tools/scenecheck/screenshot.h"

namespace {

constexpr uint32_t kTitleRed = 0xc81414;  // the title's text
constexpr uint32_t kOrange = 0xc83c14;    // red, but green too high for the text
constexpr uint32_t kDimRed = 0x8c1414;    // too dark for the text
constexpr uint32_t kSea = 0x1e3ca0;       // the sea's blue
constexpr uint32_t kGrey = 0x3c3c3c;      // no more blue than red
constexpr uint32_t kPurple = 0x962896;    // blue, but not over red
constexpr uint32_t kNight = 0x0a0a32;     // blue over red, but too dark
constexpr uint32_t kBlack = 0x000000;

Screenshot Shot(int width, int height, std::vector<uint32_t> pixels) {
    return {width, height, pixels};
}

Bytes Ppm(const std::string& header, size_t pixelBytes) {
    Bytes bytes(header.begin(), header.end());
    bytes.resize(bytes.size() + pixelBytes, 0x80);
    return bytes;
}

TEST(ScenecheckTest, ColourCountsPassAtTheirLeastAndNotBelow) {
    const Screenshot title = Shot(3, 2, {kTitleRed, kTitleRed, kOrange, kDimRed, kBlack, kSea});
    const Screenshot sea = Shot(3, 2, {kSea, kSea, kGrey, kPurple, kNight, kBlack});
    struct Case {
        const char* what;
        Verdict (*judge)(const Screenshot&, long);
        const Screenshot& shot;
        long least;
        bool pass;
    } cases[] = {
        {"two red pixels, two wanted", JudgeTitleText, title, 2, true},
        {"two red pixels, three wanted: orange and dim red are not the text's", JudgeTitleText, title, 3,
         false},
        {"the sea's blue is no red text", JudgeTitleText, sea, 1, false},
        {"two sea pixels, two wanted", JudgeSea, sea, 2, true},
        {"two sea pixels, three wanted: grey, purple and night are not the sea", JudgeSea, sea, 3, false},
        {"red text is no sea", JudgeSea, title, 2, false},
    };
    for (const Case& c : cases) {
        Verdict verdict = c.judge(c.shot, c.least);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    EXPECT_EQ(JudgeTitleText(title, 3).line, "red title text: 2 pixels, at least 3 wanted");
    EXPECT_EQ(JudgeSea(sea, 2).line, "sea: 2 pixels, at least 2 wanted");
}

TEST(ScenecheckTest, ComparisonsCountEveryPixelThatDiffersAndRefuseOtherSizes) {
    const Screenshot a = Shot(2, 2, {kSea, kSea, kBlack, kTitleRed});
    const Screenshot one = Shot(2, 2, {kSea, kSea, kBlack, kOrange});  // the last pixel differs
    const Screenshot wide = Shot(4, 1, {kSea, kSea, kBlack, kTitleRed});
    struct Case {
        const char* what;
        Verdict (*judge)(const Screenshot&, const Screenshot&);
        const Screenshot& first;
        const Screenshot& second;
        bool pass;
    } cases[] = {
        {"still, the same", JudgeStill, a, a, true},
        {"still, one pixel moved", JudgeStill, a, one, false},
        {"still, other sizes", JudgeStill, a, wide, false},
        {"moved, one pixel", JudgeMoved, a, one, true},
        {"moved, the same", JudgeMoved, a, a, false},
        {"moved, other sizes", JudgeMoved, a, wide, false},
        {"same, pixel for pixel", JudgeSame, a, a, true},
        {"same, one pixel off", JudgeSame, one, a, false},
        {"same, other sizes with the same pixels", JudgeSame, wide, a, false},
    };
    for (const Case& c : cases) {
        Verdict verdict = c.judge(c.first, c.second);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    EXPECT_EQ(CountDiffering(a, one), 1);
    EXPECT_EQ(JudgeStill(a, one).line, "still: 1 pixels moved, none wanted");
    EXPECT_EQ(JudgeMoved(a, wide).line, "moved: the screenshots are 2 by 2 and 4 by 1");
}

TEST(ScenecheckTest, ReadsBinaryPpmsAndRefusesWhatIsNone) {
    Screenshot shot;
    std::string why;
    Bytes good = Ppm("P6\n# made by hand\n2 1\n255\n", 0);
    for (uint8_t byte : {0x12, 0x34, 0x56, 0xff, 0x00, 0x01}) good.push_back(byte);
    ASSERT_TRUE(ParseScreenshot(good, &shot, &why)) << why;
    EXPECT_EQ(shot.width, 2);
    EXPECT_EQ(shot.height, 1);
    EXPECT_EQ(shot.pixels, (std::vector<uint32_t>{0x123456, 0xff0001}));

    struct Case {
        const char* what;
        Bytes file;
        const char* why;
    } cases[] = {
        {"empty", {}, "is no binary PPM (P6)"},
        {"a text PPM", Ppm("P3\n1 1\n255\n", 3), "is no binary PPM (P6)"},
        {"no height", Ppm("P6\n2\n", 0), "has no PPM header of a width, a height and a largest value"},
        {"no width", Ppm("P6\n0 1\n255\n", 0), "has no PPM header of a width, a height and a largest value"},
        {"a huge size", Ppm("P6\n99999999 99999999\n255\n", 3),
         "has no PPM header of a width, a height and a largest value"},
        {"16 bits a channel", Ppm("P6\n1 1\n65535\n", 6),
         "is not 8 bits a channel (largest value 65535, not 255)"},
        {"cut short", Ppm("P6\n2 2\n255\n", 11), "is cut short: 11 bytes of pixels for 2 by 2"},
    };
    for (const Case& c : cases) {
        why.clear();
        EXPECT_FALSE(ParseScreenshot(c.file, &shot, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

// The program itself: its line on standard output and its exit status.
struct ToolRun {
    std::string out;
    int status;
};
ToolRun Scenecheck(const std::string& arguments) {
    std::string command = std::string("'") + SEAGAME_BUILD_DIR + "/scenecheck' " + arguments + " 2>/dev/null";
    ToolRun run{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ScenecheckTest, ProgramSaysOneLineAndExitsByTheVerdict) {
    TestDir dir;
    const std::string header = "P6\n2 1\n255\n";
    WriteFile("red.ppm", header + "\xc8\x14\x14\xc8\x14\x14");
    WriteFile("sea.ppm", header + "\x1e\x3c\xa0\xc8\x14\x14");
    WriteFile("short.ppm", header + "\xc8\x14");
    struct Case {
        const char* arguments;
        const char* out;
        int status;
    } cases[] = {
        {"title red.ppm 2", "red title text: 2 pixels, at least 2 wanted\n", 0},
        {"title red.ppm", "red title text: 2 pixels, at least 500 wanted\n", 1},
        {"sea sea.ppm 1", "sea: 1 pixels, at least 1 wanted\n", 0},
        {"still red.ppm sea.ppm", "still: 1 pixels moved, none wanted\n", 1},
        {"moved red.ppm sea.ppm", "moved: 1 pixels moved, some wanted\n", 0},
        {"same red.ppm red.ppm", "same: 0 pixels differ from the expected picture, none wanted\n", 0},
        {"scene red.ppm", "scene: the screenshot is 2 by 1, not 640 by 480\n", 1},
        // Refused: no screenshot, no count, no such check, too few files.
        {"title short.ppm 1", "", 2},
        {"title missing.ppm 1", "", 2},
        {"sea sea.ppm", "", 2},
        {"sea sea.ppm -1", "", 2},
        {"sea sea.ppm many", "", 2},
        {"colour red.ppm", "", 2},
        {"still red.ppm", "", 2},
        {"", "", 2},
    };
    for (const Case& c : cases) {
        ToolRun run = Scenecheck(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
}

}  // namespace
