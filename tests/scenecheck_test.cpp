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
#include "tools/scenecheck/places.h"
#include "tools/scenecheck/screenshot.h"

namespace {

// Colours are packed with red in the top byte, then green, then blue, as the PPM reader's test
// below shows. The failing colours sit close to a passing one, so that each tries one condition of
// a judge: orange is the title's red with only green raised, from 0x14 to 0x3c.
constexpr uint32_t kTitleRed = 0xc81414;  // the title's text
constexpr uint32_t kOrange = 0xc83c14;    // red, but green too high for the text
constexpr uint32_t kDimRed = 0x8c1414;    // too dark for the text
constexpr uint32_t kSea = 0x1e3ca0;       // the sea's blue
constexpr uint32_t kGrey = 0x3c3c3c;      // no more blue than red
// Red and blue are equal here, 0x96 each, so a test for strong blue alone would take it for sea.
constexpr uint32_t kPurple = 0x962896;    // blue, but not over red
constexpr uint32_t kNight = 0x0a0a32;     // blue over red, but too dark
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kYellow = 0xf0c828;  // the template's ball
constexpr uint32_t kOlive = 0x99c828;   // the ball's, but red at 60 %, not over it
constexpr uint32_t kWhite = 0xf0f0f0;   // title and template text
// 0xe5 is 229, and 90 % of 255 is 229.5, so this is the brightest grey still below that bound.
constexpr uint32_t kSilver = 0xe5e5e5;  // just under 90 %: not the text's white

// Pixels go row by row from the top left. Nothing checks their number, so the caller must give
// exactly width times height of them.
Screenshot Shot(int width, int height, std::vector<uint32_t> pixels) {
    return {width, height, pixels};
}

// The filler's length is free of what the header promises, which is how the cases below build
// files that are cut short. With 0 the caller adds the pixels itself.
Bytes Ppm(const std::string& header, size_t pixelBytes) {
    Bytes bytes(header.begin(), header.end());
    bytes.resize(bytes.size() + pixelBytes, 0x80);
    return bytes;
}

TEST(ScenecheckTest, ColourCountsPassAtTheirLeastAndNotBelow) {
    // Two pixels count as title text; the orange and the dim red would lift the count to 3 or 4 if
    // the judge grew laxer.
    const Screenshot title = Shot(3, 2, {kTitleRed, kTitleRed, kOrange, kDimRed, kBlack, kSea});
    const Screenshot sea = Shot(3, 2, {kSea, kSea, kGrey, kPurple, kNight, kBlack});
    struct Case {
        const char* what;
        // Both judges share this signature, so one table can drive them. The shots are held by
        // reference and have to outlive the table.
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
    // The line gives the count and the least wanted in the same words for a pass and a failure, so
    // the verdict itself has to be checked apart from it.
    EXPECT_EQ(JudgeTitleText(title, 3).line, "red title text: 2 pixels, at least 3 wanted");
    EXPECT_EQ(JudgeSea(sea, 2).line, "sea: 2 pixels, at least 2 wanted");
}

TEST(ScenecheckTest, ComparisonsCountEveryPixelThatDiffersAndRefuseOtherSizes) {
    const Screenshot a = Shot(2, 2, {kSea, kSea, kBlack, kTitleRed});
    const Screenshot one = Shot(2, 2, {kSea, kSea, kBlack, kOrange});  // the last pixel differs
    // The same four pixels in the same order as a, in another shape: only a comparison of width
    // and height can tell the two apart.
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
    // With unequal sizes the line names both sizes in place of a count, since pixels at the same
    // index would not be at the same place.
    EXPECT_EQ(JudgeMoved(a, wide).line, "moved: the screenshots are 2 by 2 and 4 by 1");
}

// A screenshot of width by height of black with a width by height box of colour at x, y.
Screenshot WithBox(int width, int height, uint32_t colour, int x, int y, int w, int h) {
    Screenshot shot{width, height, std::vector<uint32_t>((size_t)width * height, kBlack)};
    // The box is not clipped. A column past width lands in the next row, which keeps a count of
    // pixels right but not the box's place, and a row past height would write outside the vector.
    // A w or h of 0 leaves the picture all black.
    for (int row = y; row < y + h; row++)
        for (int column = x; column < x + w; column++) shot.pixels[(size_t)row * width + column] = colour;
    return shot;
}

TEST(ScenecheckTest, BoxesHoldEveryPixelOfTheirColourAndNoOther) {
    Screenshot shot = WithBox(8, 6, kYellow, 2, 1, 3, 2);
    // The last pixel of the picture. Were olive taken for yellow, the box would stretch to columns
    // 2 to 7 and rows 1 to 5 and read 6x5+2+1.
    shot.pixels[5 * 8 + 7] = kOlive;   // not the ball's colour: outside its box
    shot.pixels[0 * 8 + 0] = kSilver;  // not the text's
    // The text is width x height + left + top: columns 2 to 4 and rows 1 to 2 give 3x2+2+1.
    EXPECT_EQ(FindBox(shot, IsBallYellow).Text(), "3x2+2+1");
    // With no matching pixel the box has no place or size to read, and any is what says so.
    EXPECT_FALSE(FindBox(shot, IsTextWhite).any);
    shot.pixels[5 * 8 + 0] = kWhite;
    EXPECT_EQ(FindBox(shot, IsTextWhite).Text(), "1x1+0+5");
}

TEST(ScenecheckTest, TheTemplatesBallAndTextAreWhereTheyShouldBe) {
    // The shots below each change one thing from this one or from moved, so that a failing case
    // points to a single rule.
    const Screenshot start = WithBox(400, 300, kYellow, 305, 225, 31, 31);
    const Screenshot moved = WithBox(400, 300, kYellow, 317, 225, 31, 31);
    const Screenshot odd = WithBox(400, 300, kYellow, 316, 225, 31, 31);
    const Screenshot near = WithBox(400, 300, kYellow, 313, 225, 31, 31);
    const Screenshot lower = WithBox(400, 300, kYellow, 317, 227, 31, 31);
    const Screenshot small = WithBox(400, 300, kYellow, 305, 225, 30, 31);
    // A box without width or height: a screen with no ball on it.
    const Screenshot none = WithBox(400, 300, kYellow, 0, 0, 0, 0);
    struct BallCase {
        const char* what;
        const Screenshot& shot;
        bool pass;
    } balls[] = {
        {"at its start", start, true},
        {"moved away", moved, false},
        {"a pixel narrower", small, false},
        {"not shown", none, false},
    };
    for (const BallCase& c : balls) {
        // Only the place is passed; the 31 by 31 size is the judge's own, which is why the ball
        // one pixel narrower fails at the right place.
        Verdict verdict = JudgeBall(c.shot, 305, 225);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    EXPECT_EQ(JudgeBall(moved, 305, 225).line, "ball: yellow at 31x31+317+225, 31x31+305+225 wanted");
    EXPECT_EQ(JudgeBall(none, 305, 225).line, "ball: yellow at none, 31x31+305+225 wanted");

    struct RightCase {
        const char* what;
        const Screenshot& after;
        bool pass;
    } rights[] = {
        {"12 pixels right", moved, true},   {"11 pixels: not whole frames", odd, false},
        {"8 pixels: too few", near, false}, {"off its rows", lower, false},
        {"not moved", start, false},        {"gone", none, false},
    };
    for (const RightCase& c : rights) {
        // The 11 pixel move is over the least of 10 and fails only for being odd; the 8 pixel move
        // is even and fails only for being too short. The lower ball moves a good 12 pixels and
        // fails for its rows alone.
        Verdict verdict = JudgeRight(start, c.after, 10);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    // The left edge still moves from 305 to 317, a good distance, so only the width of 30 can fail
    // this.
    EXPECT_FALSE(JudgeRight(small, moved, 10).pass) << "a ball of the wrong size before";
    EXPECT_EQ(
        JudgeRight(start, moved, 10).line,
        "right: the ball from 31x31+305+225 to 31x31+317+225, 12 pixels right; an even number, at least 10, "
        "wanted");
    EXPECT_EQ(JudgeRight(start, lower, 10).line,
              "right: the ball from 31x31+305+225 to 31x31+317+227, the same rows wanted");

    // The text's room: 344 by 16 at 152, 16.
    struct TextCase {
        const char* what;
        // Held by value, since each case builds its own picture in the table.
        Screenshot shot;
        bool pass;
    } texts[] = {
        {"filling its room", WithBox(500, 40, kWhite, 152, 16, 344, 16), true},
        {"inside it", WithBox(500, 40, kWhite, 200, 18, 100, 10), true},
        {"a column left of it", WithBox(500, 40, kWhite, 151, 16, 100, 16), false},
        {"a column right of it", WithBox(500, 40, kWhite, 400, 16, 97, 16), false},
        {"a row above it", WithBox(500, 40, kWhite, 152, 15, 100, 16), false},
        {"a row below it", WithBox(500, 40, kWhite, 152, 17, 100, 16), false},
        {"no text", WithBox(500, 40, kSilver, 152, 16, 344, 16), false},
    };
    for (const TextCase& c : texts) {
        // The room covers columns 152 to 495 and rows 16 to 31. Each outside case oversteps one
        // edge by one pixel: 97 columns from 400 end at 496, and 16 rows from 17 end at 32.
        Verdict verdict = JudgeText(c.shot, 152, 16, 344, 16);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    // Taken by index: this is the case a column left of the room, so a case added before it
    // changes what is checked here.
    EXPECT_EQ(JudgeText(texts[2].shot, 152, 16, 344, 16).line,
              "text: white at 100x16+151+16, within 344x16+152+16 wanted");
}

TEST(ScenecheckTest, ATitleBarShowsItsTitleWholeOrIsCut) {
    // The whole title: 100 white pixels in a wide bar.
    const Screenshot whole = WithBox(200, 10, kWhite, 20, 2, 50, 2);
    struct Case {
        const char* what;
        Screenshot bar;
        bool pass;
    } cases[] = {
        {"the same, elsewhere in a narrower bar", WithBox(80, 10, kWhite, 5, 3, 50, 2), true},
        {"97 of 100", WithBox(80, 10, kWhite, 5, 3, 97, 1), true},
        {"96 of 100: cut", WithBox(80, 10, kWhite, 5, 3, 48, 2), false},
        {"silver is not the title's white", WithBox(80, 10, kSilver, 5, 3, 50, 2), false},
    };
    for (const Case& c : cases) {
        // Only the numbers of white pixels are compared, not their places, so a title drawn
        // elsewhere in a bar of another width still passes. 97 of 100 is exactly the least share;
        // 48 by 2 gives 96.
        Verdict verdict = JudgeTitleBar(c.bar, whole);
        EXPECT_EQ(verdict.pass, c.pass) << c.what << ": " << verdict.line;
    }
    EXPECT_EQ(JudgeTitleBar(cases[2].bar, whole).line,
              "title bar: 96 of the whole title's 100 white pixels, at least 97 % wanted");
    // A whole title of 50 white pixels or fewer shows no text to compare with, whatever the bar.
    const Screenshot faint = WithBox(200, 10, kWhite, 20, 2, 50, 1);
    // Compared with itself the title has all of its pixels, so the failure can come only from the
    // floor: 50 is not more than 50.
    EXPECT_FALSE(JudgeTitleBar(faint, faint).pass);
    EXPECT_EQ(JudgeTitleBar(faint, faint).line,
              "title bar: the whole title shows 50 white pixels, more than 50 wanted");
}

TEST(ScenecheckTest, ReadsBinaryPpmsAndRefusesWhatIsNone) {
    Screenshot shot;
    std::string why;
    Bytes good = Ppm("P6\n# made by hand\n2 1\n255\n", 0);
    // Two pixels of three bytes each. Values of 0xff and 0x00 are among them, so a reader that
    // took bytes as signed or stopped at a zero would be caught.
    for (uint8_t byte : {0x12, 0x34, 0x56, 0xff, 0x00, 0x01}) good.push_back(byte);
    ASSERT_TRUE(ParseScreenshot(good, &shot, &why)) << why;
    EXPECT_EQ(shot.width, 2);
    EXPECT_EQ(shot.height, 1);
    EXPECT_EQ(shot.pixels, (std::vector<uint32_t>{0x123456, 0xff0001}));

    struct Case {
        const char* what;
        // Where the length could also be to blame it is made right: one pixel of 16 bits a channel
        // takes 6 bytes, so only the largest value is refused. The cut file has 11 of the 12 bytes
        // that 2 by 2 needs.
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
        // Cleared so that a reason left by the case before cannot pass for this one's.
        why.clear();
        EXPECT_FALSE(ParseScreenshot(c.file, &shot, &why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
    }
}

// The program itself: its line on standard output and its exit status.
struct ToolRun {
    std::string out;
    // The exit status, or -1 when the program could not be started through a pipe or did not exit
    // by itself.
    int status;
};
ToolRun Scenecheck(const std::string& arguments) {
    // The arguments are left unquoted for the shell to split into words. Standard error is
    // dropped, so out holds only the report line, and a refusal shows as empty output.
    std::string command = std::string("'") + SEAGAME_BUILD_DIR + "/scenecheck' " + arguments + " 2>/dev/null";
    ToolRun run{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
    // pclose waits for the program to end, so it comes after the output is read to its end. A
    // shell that cannot find the program exits with 127, which is passed on as it is.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ScenecheckTest, ProgramSaysOneLineAndExitsByTheVerdict) {
    TestDir dir;
    const std::string header = "P6\n2 1\n255\n";
    // Each file is 2 by 1, six bytes of pixels. sea.ppm shares its second pixel with this one, so
    // the two differ in exactly one.
    WriteFile("red.ppm", header + "\xc8\x14\x14\xc8\x14\x14");
    WriteFile("sea.ppm", header + "\x1e\x3c\xa0\xc8\x14\x14");
    WriteFile("short.ppm", header + "\xc8\x14");
    // The dark pixel is 1, 1, 1 and not 0, 0, 0: a zero byte would end the literal when it is
    // added to the string, and the file would come out short.
    WriteFile("ball.ppm", header + "\xf0\xc8\x28\x01\x01\x01");
    WriteFile("white.ppm", header + "\x01\x01\x01\xf0\xf0\xf0");
    struct Case {
        const char* arguments;
        const char* out;
        // 0 for a pass, 1 for a failed verdict, both with a line; 2 with no line when there is
        // nothing to judge. The title check may go without its count and then wants 500, while the
        // sea check is refused without one.
        int status;
    } cases[] = {
        {"title red.ppm 2", "red title text: 2 pixels, at least 2 wanted\n", 0},
        {"title red.ppm", "red title text: 2 pixels, at least 500 wanted\n", 1},
        {"sea sea.ppm 1", "sea: 1 pixels, at least 1 wanted\n", 0},
        {"still red.ppm sea.ppm", "still: 1 pixels moved, none wanted\n", 1},
        {"moved red.ppm sea.ppm", "moved: 1 pixels moved, some wanted\n", 0},
        {"same red.ppm red.ppm", "same: 0 pixels differ from the expected picture, none wanted\n", 0},
        {"scene red.ppm", "scene: the screenshot is 2 by 1, not 640 by 480\n", 1},
        {"ball ball.ppm 1 0", "ball: yellow at 1x1+0+0, 31x31+1+0 wanted\n", 1},
        {"right ball.ppm ball.ppm 0",
         "right: the ball from 1x1+0+0 to 1x1+0+0, a 31 by 31 ball wanted in both\n", 1},
        {"text white.ppm 0 0 2 1", "text: white at 1x1+1+0, within 2x1+0+0 wanted\n", 0},
        {"text white.ppm 0 0 1 1", "text: white at 1x1+1+0, within 1x1+0+0 wanted\n", 1},
        {"titlebar white.ppm white.ppm",
         "title bar: the whole title shows 1 white pixels, more than 50 wanted\n", 1},
        // Refused: no screenshot, no count, no such check, too few files.
        {"title short.ppm 1", "", 2},
        {"title missing.ppm 1", "", 2},
        {"sea sea.ppm", "", 2},
        {"sea sea.ppm -1", "", 2},
        {"sea sea.ppm many", "", 2},
        {"colour red.ppm", "", 2},
        {"still red.ppm", "", 2},
        {"ball ball.ppm 1", "", 2},
        {"text white.ppm 0 0 2", "", 2},
        {"text white.ppm 0 0 2 1 5", "", 2},
        {"right ball.ppm ball.ppm", "", 2},
        {"titlebar white.ppm", "", 2},
        {"", "", 2},
    };
    for (const Case& c : cases) {
        ToolRun run = Scenecheck(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_EQ(run.out, c.out) << c.arguments;
    }
}

}  // namespace
