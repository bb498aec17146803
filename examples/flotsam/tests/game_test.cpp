// game_test.cpp -- the whole of Flotsam on the test host, its frames held against the model: the
// title, every frame of a round steered by the keys, the pause, the end with its score and a new
// round after it, the steps held to the clock whatever rate the passes come at, and missing or
// damaged files.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "common/saved.h"
#include "examples/flotsam/game.h"
#include "examples/flotsam/round.h"
#include "examples/flotsam/tests/flotsam_model.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/boxes.h"
#include "tests/support/fixtures.h"
#include "tests/support/run.h"

namespace {

// The fixture's palette: the sky's colours, then the boat's and the things', then the words'.
constexpr ModelColours kColours{250, 251, 252};
constexpr uint32_t kClockStep = 17;  // a pass every 17 ms: one step a pass
constexpr unsigned kStartPass = 2;   // F1 goes down before it

std::vector<Rgb> FixturePalette() {
    std::vector<Rgb> palette(256, Rgb{128, 128, 128});
    palette[0] = Rgb{0, 0, 0};
    for (int i = 1; i <= 240; i++) palette[i] = Rgb{0, (uint8_t)i, (uint8_t)(255 - i)};
    for (int i = 241; i <= 249; i++) palette[i] = Rgb{(uint8_t)i, 0, (uint8_t)(i - 200)};
    palette[kColours.gold] = Rgb{255, 228, 130};
    palette[kColours.white] = Rgb{252, 248, 232};
    palette[kColours.dark] = Rgb{20, 15, 10};
    return palette;
}

// Every column of the sky differs from its neighbours, so a wrong drift shows.
uint8_t SkyPixel(int x, int y) {
    return (uint8_t)(1 + (x + 3 * y + x * x / 1000) % 240);
}

// A boat with transparent margins and a hole, so colour 0 must let the sky through.
uint8_t BoatPixel(int x, int y) {
    if (y < 30 || x < 4 || x >= 92 || (x >= 40 && x < 56 && y >= 44 && y < 52)) return 0;
    return (uint8_t)(241 + (x + y) % 4);
}

// Round things, one colour a kind, their top rows another so that a frame upside down shows.
uint8_t ItemPixel(int x, int y) {
    int kind = y / kItemSize, r = y % kItemSize;
    if ((x - 16) * (x - 16) + (r - 16) * (r - 16) > 14 * 14) return 0;
    return (uint8_t)(r < 8 ? 249 : 245 + kind);
}

void WriteGameFiles() {
    const std::vector<Rgb> palette = FixturePalette();
    WriteFile("sky.bmp", MakeBmp(640, 480, palette, SkyPixel));
    WriteFile("boat.bmp", MakeBmp(kBoatWidth, kBoatHeight, palette, BoatPixel));
    WriteFile("items.bmp", MakeBmp(kItemSize, 4 * kItemSize, palette, ItemPixel));
    std::string list;
    for (const char* name :
         {"catch.wav", "treasure.wav", "boom.wav", "splash.wav", "start.wav", "over.wav"}) {
        WriteFile(name, MakeToneWav(22050, 2205));
        list += std::string(name) + "\n";
    }
    WriteFile("sounds.txt", list);
}

std::vector<uint8_t> PixelsOf(int width, int height, uint8_t (*pixel)(int, int)) {
    std::vector<uint8_t> pixels((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) pixels[(size_t)y * width + x] = pixel(x, y);
    return pixels;
}

ModelPictures FixturePictures() {
    return {PixelsOf(640, 480, SkyPixel), PixelsOf(kBoatWidth, kBoatHeight, BoatPixel),
            PixelsOf(kItemSize, 4 * kItemSize, ItemPixel)};
}

// The clock during pass k, as the round's seed reads it.
uint32_t ClockAt(unsigned pass) {
    return (pass + 1) * kClockStep;
}

using Keys = std::pair<bool, bool>;  // left, right

// A player: towards the lowest of the goods (or of the cannonballs) still above the gunwale.
Keys Steer(const Round& round, bool cannonballs) {
    const Item* target = nullptr;
    for (const Item& item : round.items)
        if (item.live && (item.kind == kCannonball) == cannonballs && ItemTop(item) + kItemSize < kGunwale &&
            (!target || item.y16 > target->y16))
            target = &item;
    if (!target) return {false, false};
    int offset = target->x + kItemSize / 2 - (round.boatX + kBoatWidth / 2);
    return {offset<-8, offset> 8};
}

// A round played by the player from its start pass: the keys of each pass after it (keys[0] for
// the pass after the start), scripted on the test host, up to the end of the round or `passes`.
struct Play {
    std::vector<Keys> keys;
    unsigned endPass = 0;  // the pass whose step ended the round; 0 when it did not end
    Round last;
};
Play PlayRound(uint32_t seed, unsigned startPass, unsigned passes, bool cannonballs) {
    Play play;
    StartRound(play.last, seed);
    for (unsigned q = startPass + 1; q <= startPass + passes; q++) {
        Keys k = Steer(play.last, cannonballs);
        play.keys.push_back(k);
        if (StepRound(play.last, k.first, k.second) & kEventOver) {
            play.endPass = q;
            break;
        }
    }
    Keys was{false, false};
    for (size_t i = 0; i < play.keys.size(); i++) {
        unsigned pass = startPass + 1 + (unsigned)i;
        if (play.keys[i].first != was.first) TestKeyBeforePass(pass, VK_LEFT, play.keys[i].first);
        if (play.keys[i].second != was.second) TestKeyBeforePass(pass, VK_RIGHT, play.keys[i].second);
        was = play.keys[i];
    }
    return play;
}

void StartAt(unsigned pass) {
    TestKeyBeforePass(pass, VK_F1, true);
    TestKeyBeforePass(pass + 1, VK_F1, false);
}

// How many pixels of the last frame the host expanded differ from the model's frame shown
// through the fixture's palette (0 black and 255 white, as the display shows them).
size_t ExpandedDifferences(const ModelFrame& expected) {
    std::vector<Rgb> palette = FixturePalette();
    palette[0] = Rgb{0, 0, 0};
    palette[255] = Rgb{255, 255, 255};
    const std::vector<uint32_t>& shown = TestExpandedFrame();
    if (shown.size() != expected.size()) return expected.size();
    size_t differences = 0;
    for (size_t i = 0; i < shown.size(); i++) {
        const Rgb& c = palette[expected[i]];
        differences += (shown[i] & 0xFFFFFF) != ((uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue);
    }
    return differences;
}

}  // namespace

TEST(FlotsamTitleTest, TheTitleOverTheStillSkyInTheSkysPalette) {
    TestDir dir;
    WriteGameFiles();
    TestKeyBeforePass(2, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    EXPECT_TRUE(TestBoxes().empty()) << "no box with good files";
    EXPECT_EQ(TestWindowTitle(), "Flotsam") << "the window shows the game's name";
    const auto& frames = TestFrames();
    ASSERT_EQ(frames.size(), 3u) << "the title, then the two blank frames of the way out";
    EXPECT_EQ(frames[0].pass, 0u) << "the loading pass presents the title";
    EXPECT_EQ(FirstDifference(frames[0].pixels, ModelTitle(FixturePictures(), kColours, 0)), "");
    std::vector<Rgb> palette = FixturePalette();
    for (int i = 1; i < 255; i++) {
        ASSERT_EQ(frames[0].palette[i].peRed, palette[i].red) << i;
        ASSERT_EQ(frames[0].palette[i].peGreen, palette[i].green) << i;
        ASSERT_EQ(frames[0].palette[i].peBlue, palette[i].blue) << i;
    }
    for (size_t f = 1; f < 3; f++) EXPECT_EQ(FirstDifference(frames[f].pixels, ModelFrame(640 * 480, 0)), "");
}

TEST(FlotsamPlayTest, EveryFrameOfARoundSteeredByTheKeysMatchesTheModel) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    StartAt(kStartPass);
    const unsigned passes = 260;
    Play play = PlayRound(ClockAt(kStartPass), kStartPass, passes, false);
    ASSERT_EQ(play.endPass, 0u) << "the round must last the whole run";
    ASSERT_GT(play.last.score, 0) << "the player catches something meanwhile";
    TestKeyBeforePass(kStartPass + passes + 1, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    // The title, the round's first frame, one a pass, and the two blank frames.
    const auto& frames = TestFrames();
    ASSERT_EQ(frames.size(), 1 + 1 + passes + 2);
    const ModelPictures pictures = FixturePictures();
    Round round;
    StartRound(round, ClockAt(kStartPass));
    for (unsigned f = 0; f <= passes; f++) {
        if (f > 0) StepRound(round, play.keys[f - 1].first, play.keys[f - 1].second);
        const TestFrame& frame = frames[1 + f];
        ASSERT_EQ(frame.pass, kStartPass + f);
        ASSERT_EQ(FirstDifference(frame.pixels, ModelRound(pictures, kColours, round)), "")
            << "step " << f << ", boat at " << round.boatX << ", score " << round.score;
    }
    EXPECT_EQ(CurrentRound().score, play.last.score);
}

TEST(FlotsamPlayTest, F5HoldsTheRoundUnderPausedAndF4GoesOnWhereItStood) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    StartAt(kStartPass);
    TestKeyBeforePass(10, VK_RIGHT, true);
    TestTapBeforePass(20, VK_F5);  // steps in passes 3 to 19, then paused
    TestTapBeforePass(40, VK_F4);  // pass 40 resumes, 41 steps again
    TestKeyBeforePass(45, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    const auto& frames = TestFrames();
    // The title, the first frame, 17 steps, the paused frame, 4 steps, the blank frames.
    ASSERT_EQ(frames.size(), 1 + 1 + 17 + 1 + 4 + 2);
    const ModelPictures pictures = FixturePictures();
    Round round;
    StartRound(round, ClockAt(kStartPass));
    for (unsigned q = 3; q < 20; q++) StepRound(round, false, q >= 10);
    ModelFrame paused = ModelRound(pictures, kColours, round);
    ModelPaused(paused, kColours);
    EXPECT_EQ(FirstDifference(frames[19].pixels, paused), "");
    StepRound(round, false, true);
    EXPECT_EQ(frames[20].pass, 41u) << "nothing presented while paused";
    EXPECT_EQ(FirstDifference(frames[20].pixels, ModelRound(pictures, kColours, round)), "");
}

// Another window taking the keyboard pauses the round and says why; regaining it does not resume
// on its own (the player may not be looking yet), F4 does.
TEST(FlotsamPlayTest, LosingTheFocusPausesTheRoundAndSaysSo) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    StartAt(kStartPass);
    TestFocusBeforePass(20, false);  // steps in passes 3 to 19, then paused
    TestFocusBeforePass(30, true);
    TestTapBeforePass(40, VK_F4);  // pass 40 resumes, 41 steps again
    TestKeyBeforePass(45, VK_ESCAPE, true);

    ASSERT_EQ(RunWinMain(), 0);

    const auto& frames = TestFrames();
    ASSERT_EQ(frames.size(), 1 + 1 + 17 + 1 + 4 + 2);
    const ModelPictures pictures = FixturePictures();
    Round round;
    StartRound(round, ClockAt(kStartPass));
    for (unsigned q = 3; q < 20; q++) StepRound(round, false, false);
    ModelFrame paused = ModelRound(pictures, kColours, round);
    ModelPaused(paused, kColours, true);
    EXPECT_EQ(FirstDifference(frames[19].pixels, paused), "");
    EXPECT_EQ(frames[20].pass, 41u) << "nothing presented while paused, the focus back or not";
}

TEST(FlotsamEndTest, TheThirdHitShowsTheScoreAndTheBest) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    TestSetFrameCapture(false);
    StartAt(kStartPass);
    Play play = PlayRound(ClockAt(kStartPass), kStartPass, 5000, true);
    ASSERT_NE(play.endPass, 0u) << "a player who seeks the cannonballs is sunk";
    // The window closes a few passes into the end, with its frame still the last one shown.
    TestSetPassLimit(play.endPass + 5);

    RunWinMain();

    EXPECT_EQ(CurrentState(), kFlotsamOver);
    EXPECT_EQ(BestScore(), play.last.score);
    ModelFrame expected = ModelRound(FixturePictures(), kColours, play.last);
    ModelGameOver(expected, kColours, play.last.score, play.last.score);
    EXPECT_EQ(ExpandedDifferences(expected), 0u) << "score " << play.last.score;
}

TEST(FlotsamEndTest, F1StartsANewRoundOnlyOnceTheEndHasStoodASecond) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    TestSetFrameCapture(false);
    StartAt(kStartPass);
    Play play = PlayRound(ClockAt(kStartPass), kStartPass, 5000, true);
    ASSERT_NE(play.endPass, 0u);
    const unsigned early = play.endPass + 10, late = play.endPass + 60;  // 170 ms and 1020 ms after
    StartAt(early);
    StartAt(late);
    TestSetPassLimit(late + 1);

    RunWinMain();

    // Had the early F1 started a round, the one shown would have made fifty steps by now.
    EXPECT_EQ(CurrentState(), kFlotsamPlaying);
    EXPECT_EQ(CurrentRound().steps, 0u);
    EXPECT_EQ(BestScore(), play.last.score);
    Round fresh;
    StartRound(fresh, ClockAt(late));
    EXPECT_EQ(ExpandedDifferences(ModelRound(FixturePictures(), kColours, fresh)), 0u);
}

// On a host whose passes come faster than the display's rate (a flip that does not wait) the clock
// holds the round to sixty steps a second; on one whose passes come at it or slower, each pass
// makes one step, never more, so the round neither races nor jumps.
TEST(FlotsamPaceTest, StepsFollowThePassesButNeverRunAheadOfTheClock) {
    struct Case {
        const char* name;
        uint32_t msPerPass;
        unsigned passes;
        uint32_t fewest, most;
    } cases[] = {
        {"a pass a millisecond: 3 s", 1, 3000, 180, 183},
        {"a pass every 5 ms: 2 s", 5, 400, 120, 123},
        {"at the display's rate", 17, 300, 300, 300},
        {"a slow machine, 10 passes a second", 100, 50, 50, 50},
    };
    for (const Case& c : cases) {
        pid_t child = fork();
        if (child == 0) {
            TestDir dir;
            WriteGameFiles();
            TestSetClockStep(c.msPerPass);
            TestSetFrameCapture(false);
            StartAt(kStartPass);
            TestSetPassLimit(kStartPass + 1 + c.passes);
            RunWinMain();
            uint32_t steps = CurrentRound().steps;
            if (steps < c.fewest || steps > c.most) std::fprintf(stderr, "%s: %u steps\n", c.name, steps);
            _exit(steps >= c.fewest && steps <= c.most && CurrentRound().lives == kStartLives ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    }
}

// A clock that jumps far ahead between two passes (half a day: more milliseconds than a step's credit
// can count in one sum) neither stops the round nor makes it race: a step a pass goes on.
TEST(FlotsamPaceTest, AClockThatJumpsHalfADayAheadNeitherStopsNorRacesTheRound) {
    TestDir dir;
    WriteGameFiles();
    TestSetClockStep(kClockStep);
    TestSetFrameCapture(false);
    StartAt(kStartPass);
    TestClockBeforePass(50, ClockAt(50) + 12u * 3600 * 1000);
    TestSetPassLimit(kStartPass + 1 + 100);

    RunWinMain();

    EXPECT_EQ(CurrentRound().steps, 100u);
}

TEST(FlotsamFilesTest, AMissingOrDamagedFileLeavesItsPictureOutAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool sky, boat, items;
    } cases[] = {
        {"sky.bmp too small", [] { WriteFile("sky.bmp", MakeBmp(320, 240, FixturePalette(), SkyPixel)); },
         false, true, true},
        {"no boat.bmp", [] { std::remove("boat.bmp"); }, true, false, true},
        {"items.bmp not a picture", [] { WriteFile("items.bmp", std::string("GIF89a")); }, true, true, false},
    };
    for (const Case& c : cases) {
        pid_t child = fork();
        if (child == 0) {
            TestDir dir;
            WriteGameFiles();
            c.damage();
            TestKeyBeforePass(2, VK_ESCAPE, true);
            int result = RunWinMain();
            ModelPictures pictures = FixturePictures();
            if (!c.sky) std::fill(pictures.sky.begin(), pictures.sky.end(), 0);
            if (!c.boat) std::fill(pictures.boat.begin(), pictures.boat.end(), 0);
            if (!c.items) std::fill(pictures.items.begin(), pictures.items.end(), 0);
            std::string difference =
                TestFrames().empty()
                    ? "no frame"
                    : FirstDifference(TestFrames()[0].pixels, ModelTitle(pictures, kColours, 0));
            if (!difference.empty()) std::fprintf(stderr, "%s: the title's %s\n", c.name, difference.c_str());
            _exit(result == 0 && difference.empty() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name;
    }
}

TEST(FlotsamFilesTest, WithoutAnyFileTheTitleStillComesAndEscapeEnds) {
    TestDir dir;
    TestSetClockStep(kClockStep);
    TestKeyBeforePass(2, VK_F1, true);
    TestKeyBeforePass(10, VK_ESCAPE, true);

    EXPECT_EQ(RunWinMain(), 0);

    EXPECT_NE(FindBox("Couldn't open sound list!"), nullptr);
    EXPECT_GE(TestFrames().size(), 3u + 7u) << "the title, the round's frames, the blank frames";
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

// The best score is kept in the save folder: Escape in the middle of a round counts the round's
// score and saves it; the next run starts with it; a damaged file counts as no best.
TEST(FlotsamBestTest, EscapeInARoundSavesItsScoreAsTheBest) {
    TestDir dir;
    WriteGameFiles();
    SetSaveFolder((dir.path() + "/saves").c_str());
    TestSetClockStep(kClockStep);
    TestSetFrameCapture(false);
    StartAt(kStartPass);
    Play play = PlayRound(ClockAt(kStartPass), kStartPass, 600, false);
    ASSERT_GT(play.last.score, 0) << "the player catches something meanwhile";
    ASSERT_EQ(play.endPass, 0u);
    TestKeyBeforePass(kStartPass + 601, VK_ESCAPE, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWinMain(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "flotsam: best score " + std::to_string(play.last.score) + "\n");
    EXPECT_EQ(ReadFile("saves/best.txt"), std::to_string(play.last.score) + "\n");
}

TEST(FlotsamBestTest, TheSavedBestIsTheNextRunsBest) {
    const struct {
        const char* saved;
        int best;
    } cases[] = {{"1234\n", 1234}, {"77", 77}, {"abc\n", 0},           {"-5\n", 0},
                 {"12 34\n", 0},   {"", 0},    {"99999999999999\n", 0}};
    for (const auto& c : cases) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A run of its own: the game's state starts fresh.
            TestDir dir;
            WriteGameFiles();
            WriteFile("best.txt", std::string(c.saved));
            SetSaveFolder(dir.path().c_str());
            TestSetClockStep(kClockStep);
            TestKeyBeforePass(5, VK_ESCAPE, true);
            testing::internal::CaptureStdout();
            int status = RunWinMain();
            std::string out = testing::internal::GetCapturedStdout();
            _exit(status == 0 && out == "flotsam: best score " + std::to_string(c.best) + "\n" ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saved " << c.saved;
    }
}
