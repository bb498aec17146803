// replay_test.cpp -- recording a run and playing it back on the test host: a scripted run played
// back to the same frames, boxes and report; the answers that come from the file and not the
// host; a changed program caught at its first differing frame; damaged files, each refused with
// its line; a disk that fills while recording; the recording of a real session kept beside the
// tests; and the checksum the frames are held by.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/winmain.h"
#include "platform/core/checksum.h"
#include "platform/core/replay_format.h"
#include "platform/core/replay_shared.h"
#include "platform/start/recording.h"
#include "platform/hosts/testing/testhost.h"
#include "sound/soundbank.h"
#include "sound/sounds.h"
#include "tests/support/files.h"
#include "tests/support/names.h"
#include "tests/support/playback.h"
#include "tests/support/run.h"

namespace {

constexpr const char* kVersion = SEAGAME_VERSION;

// What a recorded run said of itself, from the child process that made it.
struct RecordedRun {
    int status = -1;     // the child's exit status
    std::string report;  // frames, start and end of the frame-rate report
    std::string errors;  // its standard error
};

std::string ReportOf() {
    return std::to_string(g_frameCount) + " frames, " + std::to_string(g_startTime) + " to " +
           std::to_string(g_endTime);
}

// Records the whole program in a child process, after script has set the test host up; the lines
// name the file as shown (path when none is given).
RecordedRun Record(const std::string& path, const std::function<void()>& script,
                   const char* shown = nullptr) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::freopen("record-stderr.txt", "w", stderr);
        std::string error;
        if (ReplayStartRecordingAs(path.c_str(), shown ? shown : path.c_str(), kVersion, &error) != 0) {
            std::fprintf(stderr, "%s\n", error.c_str());
            _exit(70);
        }
        script();
        int status = ReplayFinish(RunWinMain(), stdout);
        WriteFile("record-report.txt", ReportOf());
        std::fflush(nullptr);
        _exit(status);
    }
    RecordedRun run;
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.report = ReadFile("record-report.txt");
    run.errors = ReadFile("record-stderr.txt");
    return run;
}

// Plays path back in this process: the status ReplayFinish gave, and its line in *line.
int PlayBack(const std::string& path, ReplayMode mode, std::string* line) {
    return PlayRecording(path, mode, kVersion, RunWinMain, line);
}

// PlayBack in a child process, whose globals start fresh: for a test that plays more than once.
// *looks, when given: the looks at the messages the replay made.
int PlayBackFresh(const std::string& path, ReplayMode mode, std::string* line, uint32_t* looks = nullptr) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::string said;
        int status = PlayBack(path, mode, &said);
        WriteFile("playback-line.txt", said);
        WriteFile("playback-looks.txt", std::to_string(g_replayCounts.looks));
        std::fflush(nullptr);
        _exit(status);
    }
    int status = -1;
    waitpid(child, &status, 0);
    *line = ReadFile("playback-line.txt");
    if (looks) *looks = (uint32_t)std::stoul("0" + ReadFile("playback-looks.txt"));
    std::remove("playback-line.txt");
    std::remove("playback-looks.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Recording Parsed(const std::string& path) {
    std::string bytes = ReadFile(path), error;
    Recording recording;
    EXPECT_TRUE(ParseRecording((const uint8_t*)bytes.data(), bytes.size(), &recording, &error)) << error;
    return recording;
}

// A run with everything a player does: the title's F1, the arrows held and tapped, a repeat, F5 and
// F4, a key while the report's box is up, Escape and the box's answer.
void PlayerScript() {
    TestSetClockStep(16);
    TestTapBeforePass(2, VK_F1);
    TestKeyBeforePass(6, VK_RIGHT, true);
    TestRepeatBeforePass(9, VK_RIGHT);
    TestKeyBeforePass(16, VK_RIGHT, false);
    TestTapBeforePass(18, VK_UP, 0);
    TestTapBeforePass(22, VK_F5);
    TestTapBeforePass(30, VK_F4);
    TestKeyBeforePass(34, VK_DOWN, true);
    TestKeyBeforePass(44, VK_DOWN, false);
    TestKeyBeforePass(50, VK_ESCAPE, true);
    TestKeyDuringBox(0, VK_LEFT, true);
}

class ReplayRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyDefaultAssets()) << "no generated assets (build the assets target)";
    }
    TestDir dir;
};

}  // namespace

TEST_F(ReplayRunTest, AScriptedRunPlaysBackToTheSameFramesBoxesAndReport) {
    RecordedRun run = Record("run.rec", PlayerScript);
    ASSERT_EQ(run.status, 0) << run.errors;
    Recording recording = Parsed("run.rec");
    EXPECT_EQ(recording.end, RecordingEnd::kEnded);
    EXPECT_GT(recording.frameCount, 40u);
    EXPECT_EQ(recording.boxes.size(), 1u);
    EXPECT_GE(recording.files.size(), 3u) << "ship.bmp, sea.bmp, sounds.txt and the sounds";

    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kPlay, &line), 0) << line;
    EXPECT_EQ(line, "replay: every frame matched (" + std::to_string(recording.frameCount) + " frames)\n");
    EXPECT_EQ(TestFrames().size(), recording.frameCount);
    EXPECT_TRUE(TestBoxes().empty()) << "a box is answered from the file, never shown";
    EXPECT_EQ(ReportOf(), run.report);
}

TEST_F(ReplayRunTest, ATimedemoPlaysEveryFrameAndSaysItsRate) {
    RecordedRun run = Record("run.rec", PlayerScript);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kTimedemo, &line), 0) << line;
    // The verdict first, and the figure last, on a line of its own.
    EXPECT_EQ(line.rfind("replay: every frame matched", 0), 0u) << line;
    size_t last = line.rfind('\n', line.size() - 2);
    ASSERT_NE(last, std::string::npos) << line;
    unsigned frames = 0;
    double seconds = 0, fps = 0;
    char after = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + last + 1, "%u Frames for %lf Seconds = %lf FPS.%c", &frames,
                          &seconds, &fps, &after),
              4)
        << line;
    EXPECT_EQ(after, '\n');
    EXPECT_EQ(frames, TestFrames().size());
    EXPECT_EQ(TestIdlePasses(), 0u) << "a timedemo never lets the host rest";
}

// What the host said while recording is what the replay is told, whatever the host says now.
struct AnswerCase {
    const char* name;
    std::function<void()> host;
    size_t framesShown;  // SIZE_MAX: as many as recorded
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplayAnswerTest : public testing::TestWithParam<AnswerCase> {};

// A case is shown by its name where GoogleTest shows its parameter, never as the record's bytes.
TEST(ReplayAnswerCases, PrintAsTheirNames) {
    EXPECT_EQ(testing::PrintToString(AnswerCase{"NoFocus", [] {}, 0}), "NoFocus");
}

TEST_P(ReplayAnswerTest, ComesFromTheRecordingNotTheHost) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    RecordedRun run = Record("run.rec", [] {
        GetParam().host();
        TestTapBeforePass(2, VK_F1);
        TestKeyBeforePass(20, VK_ESCAPE, true);
    });
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kPlay, &line), 0) << line;
    size_t recorded = Parsed("run.rec").frameCount;
    EXPECT_EQ(TestFrames().size(), GetParam().framesShown == SIZE_MAX ? recorded : GetParam().framesShown);
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, ReplayAnswerTest,
                         testing::Values(AnswerCase{"HiddenWindow", [] { TestSetWindowShown(false); }, 0},
                                         AnswerCase{"NoSoundDevice", [] { TestSetAudio(false); }, SIZE_MAX},
                                         AnswerCase{"NoFocus", [] { TestSetFocus(false); }, SIZE_MAX},
                                         AnswerCase{"SmallScreen", [] { TestSetScreenSize(640, 480); },
                                                    SIZE_MAX}),
                         NamedBy(&AnswerCase::name));

TEST_F(ReplayRunTest, AProgramThatDrawsOtherwiseIsCaughtAtItsFirstDifferingFrame) {
    ASSERT_EQ(Record("run.rec", PlayerScript).status, 0);
    // One blit of the replay fails, as a changed program would draw otherwise: the sea's first
    // draw of the frame after a few dozen blits.
    TestFailCall("IDirectDrawSurface::BltFast", DDERR_GENERIC, 1, 60);
    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kPlay, &line), 1);
    EXPECT_EQ(line.rfind("replay: frame ", 0), 0u) << line;
    EXPECT_NE(line.find(" differed, after "), std::string::npos) << line;
}

// A pause presents no frames, yet a player may hold a key through it: the records still go out a
// block at a time, each no larger than a reader takes.
TEST_F(ReplayRunTest, ALongPauseWithAKeyHeldIsWrittenAsItGoes) {
    RecordedRun run = Record("run.rec", [] {
        TestSetClockStep(16);
        TestTapBeforePass(2, VK_F1);
        TestTapBeforePass(5, VK_F5);
        for (unsigned pass = 10; pass < 70000; pass++) TestRepeatBeforePass(pass, VK_UP);
        TestTapBeforePass(70000, VK_F4);
        TestKeyBeforePass(70010, VK_ESCAPE, true);
    });
    ASSERT_EQ(run.status, 0) << run.errors;
    Recording recording = Parsed("run.rec");
    EXPECT_EQ(recording.input.size(), 2u + 2u + (70000u - 10u) + 2u + 1u);
    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kTimedemo, &line), 0) << line;
}

// ---- a disk that fills

TEST_F(ReplayRunTest, ADiskThatFillsStopsTheRecordingInOneLineAndTheGameGoesOn) {
    // The line names the file as the start showed it (escaped), never by the path's own bytes.
    RecordedRun run = Record(
        "run.rec",
        [] {
            PlatformSetRecordingSpace(3000);  // the first block or two, not the whole run
            TestSetClockStep(16);
            TestTapBeforePass(2, VK_F1);
            TestKeyBeforePass(6, VK_LEFT, true);
            TestKeyBeforePass(600, VK_ESCAPE, true);
        },
        "run\\x1b.rec");
    EXPECT_EQ(run.status, 0) << "the game goes on to its end";
    EXPECT_NE(run.report.find("frames"), std::string::npos);
    size_t lines = 0;
    for (char c : run.errors) lines += c == '\n';
    EXPECT_NE(run.errors.find("sea-scroll: the recording stopped at frame "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("No space left on device; run\\x1b.rec holds the run up to there"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("the recording stopped", run.errors.find("the recording stopped") + 1),
              std::string::npos)
        << "said once: " << run.errors;
    EXPECT_LE(ReadFile("run.rec").size(), 3000u);
    Recording recording = Parsed("run.rec");
    EXPECT_EQ(recording.end, RecordingEnd::kDiskFull);
    EXPECT_GT(recording.frameCount, 0u);
    EXPECT_LT(recording.frameCount, 500u);

    std::string line;
    EXPECT_EQ(PlayBack("run.rec", ReplayMode::kPlay, &line), 0) << line;
    EXPECT_NE(line.find("every frame matched (" + std::to_string(recording.frameCount) + " frames)"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("its disk having filled"), std::string::npos) << line;
}

TEST(ReplayRecordTest, AFileThatCannotBeWrittenAtAllIsSaidAtOnce) {
    TestDir dir;
    std::string error;
    PlatformSetRecordingSpace(10);
    EXPECT_FALSE(ReplayStartRecording("run.rec", kVersion, &error));
    EXPECT_EQ(error, "cannot record into run.rec: No space left on device");
    EXPECT_FALSE(FileExists("run.rec")) << "a start that fails leaves no file behind";
    PlatformSetRecordingSpace(-1);
    EXPECT_FALSE(ReplayStartRecording("no/such/folder/run.rec", kVersion, &error));
    EXPECT_EQ(error, "cannot record into no/such/folder/run.rec: No such file or directory");
}

// ---- the file a recording goes into

namespace {

// The names in the current folder, sorted, hidden ones too: what a start left behind.
std::string FolderListing() {
    std::string names;
    FILE* list = popen("ls -A | sort", "r");
    char text[256];
    while (list && std::fgets(text, sizeof text, list)) names += text;
    if (list) pclose(list);
    return names;
}

// A file's bytes when it is a plain file (a FIFO is never opened here: that would wait for a writer).
std::string PlainFileBytes(const char* name) {
    struct stat status;
    return stat(name, &status) == 0 && S_ISREG(status.st_mode) ? ReadFile(name) : "(not a plain file)";
}

struct TargetCase {
    const char* name;
    const char* make;  // a shell command that makes run.rec
    const char* says;  // the line after "cannot record into run.rec: "
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class ReplayTargetTest : public testing::TestWithParam<TargetCase> {};

// A file that is not a recording is refused and left as it was: nothing is made beside it either.
TEST_P(ReplayTargetTest, WhatIsNotARecordingIsLeftAsItIs) {
    TestDir dir;
    WriteFile("notes.txt", std::string("the player's own notes\n"));
    ASSERT_EQ(std::system(GetParam().make), 0);
    std::string before = PlainFileBytes("run.rec"), listing = FolderListing(), error;
    EXPECT_EQ(ReplayStartRecordingAs("run.rec", "run.rec", kVersion, &error), kReplayRefused);
    EXPECT_EQ(error, std::string("cannot record into run.rec: ") + GetParam().says);
    EXPECT_EQ(ReplayCurrentMode(), ReplayMode::kOff);
    EXPECT_EQ(PlainFileBytes("run.rec"), before);
    EXPECT_EQ(ReadFile("notes.txt"), "the player's own notes\n");
    EXPECT_EQ(FolderListing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    EachFile, ReplayTargetTest,
    testing::Values(TargetCase{"AFileOfText", "printf 'some words' >run.rec",
                               "it is not a recording, and is left as it is"},
                    TargetCase{"AnEmptyFile", ": >run.rec", "it is not a recording, and is left as it is"},
                    TargetCase{"AnImage", "printf 'BM\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0' >run.rec",
                               "it is not a recording, and is left as it is"},
                    TargetCase{"ALinkToAnotherFile", "ln -s notes.txt run.rec",
                               "it is not a recording, and is left as it is"},
                    TargetCase{"ALinkToNothing", "ln -s nowhere run.rec",
                               "not a plain file, and left as it is"},
                    TargetCase{"AFolder", "mkdir run.rec", "not a plain file, and left as it is"},
                    TargetCase{"AFifo", "mkfifo run.rec", "not a plain file, and left as it is"}),
    NamedBy(&TargetCase::name));

TEST(ReplayRecordTest, AnOldRecordingIsReplacedOnlyByAWholeNewOne) {
    TestDir dir;
    std::string error;
    ASSERT_TRUE(ReplayStartRecording("run.rec", "old", &error)) << error;
    ReplayFinish(0, stdout);
    std::string old = ReadFile("run.rec");
    ASSERT_FALSE(old.empty());
    // A start whose first write fails leaves the old recording whole, and nothing beside it.
    PlatformSetRecordingSpace(10);
    EXPECT_EQ(ReplayStartRecordingAs("run.rec", "run.rec", kVersion, &error), 1);
    PlatformSetRecordingSpace(-1);
    EXPECT_EQ(error, "cannot record into run.rec: No space left on device");
    EXPECT_EQ(ReadFile("run.rec"), old);
    EXPECT_EQ(FolderListing(), "run.rec\n");
    // A start that can write replaces it, through a link to it too, which then names the new one.
    ASSERT_EQ(std::system("ln -s run.rec link.rec"), 0);
    ASSERT_TRUE(ReplayStartRecording("link.rec", kVersion, &error)) << error;
    ReplayFinish(0, stdout);
    EXPECT_EQ(ReadFile("run.rec"), old) << "the file the link led to is left as it was";
    Recording recording = Parsed("link.rec");
    EXPECT_EQ(recording.version, kVersion);
    EXPECT_EQ(FolderListing(), "link.rec\nrun.rec\n");
}

// Two runs recording into one file: the second is refused while the first records, instead of
// both ending as if recorded.
TEST(ReplayRecordTest, ASecondRunIsRefusedWhileTheFirstRecords) {
    TestDir dir;
    int started[2], done[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(done), 0);
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        char byte = ReplayStartRecording("run.rec", kVersion, &error) ? 1 : 0;
        (void)!write(started[1], &byte, 1);
        (void)!read(done[0], &byte, 1);
        ReplayFinish(0, stdout);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(started[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1) << "the first run could not start recording";
    std::string error;
    EXPECT_EQ(ReplayStartRecordingAs("run.rec", "run.rec", kVersion, &error), kReplayRefused);
    EXPECT_EQ(error, "cannot record into run.rec: another run is recording into it");
    (void)!write(done[1], &byte, 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(Parsed("run.rec").end, RecordingEnd::kEnded) << "the first run's recording is whole";
    // Once it has ended, the next run may record over it.
    EXPECT_EQ(ReplayStartRecordingAs("run.rec", "run.rec", kVersion, &error), 0) << error;
    ReplayFinish(0, stdout);
    for (int fd : {started[0], started[1], done[0], done[1]}) close(fd);
}

// A recording named as one of the files the run reads or writes is ended and removed once the
// start knows the data folder, before the run could read or empty it.
TEST(ReplayRecordTest, ARecordingAtADataFilesNameIsRemoved) {
    TestDir dir;
    WriteFile("sounds.txt", std::string("splash.wav\n"));
    std::string error;
    ASSERT_TRUE(ReplayStartRecording("ship.bmp", kVersion, &error)) << error;
    const char* const names[] = {"sounds.txt", "ship.bmp", "sea.bmp", "debug.txt"};
    EXPECT_EQ(ReplayKeepApartFrom(names, 4, &error), kReplayRefused);
    EXPECT_EQ(error, "ship.bmp");
    EXPECT_EQ(ReplayCurrentMode(), ReplayMode::kOff);
    EXPECT_FALSE(FileExists("ship.bmp"));
    EXPECT_EQ(ReadFile("sounds.txt"), "splash.wav\n");
    // Elsewhere, it goes on.
    ASSERT_TRUE(ReplayStartRecording("run.rec", kVersion, &error)) << error;
    EXPECT_EQ(ReplayKeepApartFrom(names, 4, &error), 0);
    EXPECT_EQ(ReplayCurrentMode(), ReplayMode::kRecord);
    ReplayFinish(0, stdout);
    EXPECT_EQ(Parsed("run.rec").end, RecordingEnd::kEnded);
}

// ---- damaged files

namespace {

using Payload = std::vector<uint8_t>;

Payload KeyAndFrame() {
    Payload p = {(uint8_t)RecordKind::kClock, 5, (uint8_t)RecordKind::kKey, 1, VK_F1, kKeyDown,
                 (uint8_t)RecordKind::kFrame, 0};
    PutFixed64(p, 0x1234);
    return p;
}

Bytes MakeRecording(const Payload& payload, const char* version = kVersion, uint32_t readings = 1) {
    Bytes out = RecordingHeader(version, 1);
    AppendBlock(out, payload.data(), payload.size());
    AppendEnd(out, RecordingEnd::kEnded, 3, 1, readings);
    return out;
}

size_t HeaderSize() {
    return RecordingHeader(kVersion, 1).size();
}

Payload With(Payload p, std::initializer_list<uint8_t> more) {
    p.insert(p.end(), more);
    return p;
}

Payload MissingRecord(const std::string& name) {
    Payload p = {(uint8_t)RecordKind::kMissing, (uint8_t)name.size()};
    for (char c : name) p.push_back((uint8_t)c);
    return p;
}

Payload FileRecord(const std::string& name, uint64_t size, uint64_t checksum) {
    Payload p = {(uint8_t)RecordKind::kFile, (uint8_t)name.size()};
    for (char c : name) p.push_back((uint8_t)c);
    PutVarint(p, size);
    PutFixed64(p, checksum);
    return p;
}

struct DamageCase {
    const char* name;
    std::function<Bytes()> file;
    const char* says;  // the line, or its start when it ends with "..."
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

Bytes Cut(size_t size) {
    Bytes b = MakeRecording(KeyAndFrame());
    b.resize(size);
    return b;
}

}  // namespace

class ReplayDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(ReplayDamageTest, IsRefusedWithItsLine) {
    Bytes bytes = GetParam().file();
    std::string error;
    EXPECT_EQ(ReplayReadBytes(bytes.data(), bytes.size(), &error), kReplayRefused);
    EXPECT_EQ(error, GetParam().says);
    EXPECT_EQ(ReplayCurrentMode(), ReplayMode::kOff);
}

INSTANTIATE_TEST_SUITE_P(
    EachDamage, ReplayDamageTest,
    testing::Values(
        DamageCase{"Empty", [] { return Bytes(); }, "empty"},
        DamageCase{"NotARecording", [] { return Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}; },
                   "not a recording"},
        DamageCase{"CutInTheMagic", [] { return Cut(5); }, "cut short inside its header"},
        DamageCase{"CutAfterTheFormat", [] { return Cut(10); }, "cut short inside its header"},
        DamageCase{"CutInTheHeader", [] { return Cut(HeaderSize() - 1); }, "cut short inside its header"},
        DamageCase{"OtherFormat",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b[8] = 2;
                       return b;
                   },
                   "a recording of format 2; this program reads format 1"},
        DamageCase{"DamagedHeader",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b[11] ^= 1;  // the version's first character
                       return b;
                   },
                   "a damaged header"},
        DamageCase{"CutBeforeTheFirstBlock", [] { return Cut(HeaderSize()); }, "cut short before its end"},
        DamageCase{"CutInABlocksLength", [] { return Cut(HeaderSize() + 3); }, "cut short inside block 1"},
        DamageCase{"CutInABlocksRecords", [] { return Cut(HeaderSize() + 9); }, "cut short inside block 1"},
        DamageCase{"CutInABlocksCheck", [] { return Cut(HeaderSize() + 5 + KeyAndFrame().size() + 2); },
                   "cut short inside block 1"},
        DamageCase{"CutBeforeTheEnd", [] { return Cut(HeaderSize() + 5 + KeyAndFrame().size() + 4); },
                   "cut short before its end"},
        DamageCase{"CutInTheEnd",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b.pop_back();
                       return b;
                   },
                   "cut short inside its end"},
        DamageCase{"ABlockTooLong",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b[HeaderSize() + 1] = 0xFF, b[HeaderSize() + 4] = 0x7F;
                       return b;
                   },
                   "block 1 claims 2130706687 bytes, more than any recording writes"},
        DamageCase{"ABlockDamaged",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b[HeaderSize() + 6] ^= 0x40;
                       return b;
                   },
                   "block 1 is damaged (its check does not match)"},
        DamageCase{"AnUnknownRecord", [] { return MakeRecording(With(KeyAndFrame(), {99})); },
                   "block 1 holds a record of an unknown kind (99)"},
        DamageCase{"AClockStepPastItsRange",
                   [] {
                       return MakeRecording(With(KeyAndFrame(), {1, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
                   },
                   "block 1 holds a damaged record (of kind 1)"},
        DamageCase{"ANumberThatNeverEnds",
                   [] {
                       Payload p = KeyAndFrame();
                       p.push_back(1);
                       p.insert(p.end(), 12, 0x80);
                       return MakeRecording(p);
                   },
                   "block 1 holds a damaged record (of kind 1)"},
        DamageCase{"ABoxThatLooksTooOften",
                   [] {
                       Payload p = With(KeyAndFrame(), {(uint8_t)RecordKind::kBox, 0, 1});
                       PutVarint(p, kMaxBoxDispatches + 1);
                       PutFixed64(p, 0);
                       return MakeRecording(p);
                   },
                   "block 1 holds a box that looks at its messages more often than any run does"},
        DamageCase{"TwoBoxesShownFirst",
                   [] {
                       Payload p = KeyAndFrame();
                       for (int i = 0; i < 2; i++) {
                           p.insert(p.end(), {(uint8_t)RecordKind::kBox, 0, 1, 0});
                           PutFixed64(p, 0);
                       }
                       return MakeRecording(p);
                   },
                   "boxes that are not numbered in the order they were shown"},
        DamageCase{"AFileOutsideTheFolder",
                   [] {
                       Payload p = KeyAndFrame(), f = FileRecord("sounds/../../etc/passwd", 10, 0);
                       p.insert(p.end(), f.begin(), f.end());
                       return MakeRecording(p);
                   },
                   "block 1 holds a data file's name that is not a plain name in the program's folder"},
        DamageCase{"AHugeDataFile",
                   [] {
                       Payload p = KeyAndFrame(), f = FileRecord("sea.bmp", kMaxDataFileSize + 1, 0);
                       p.insert(p.end(), f.begin(), f.end());
                       return MakeRecording(p);
                   },
                   "block 1 holds a damaged record (of kind 9)"},
        DamageCase{"BytesAfterTheEnd",
                   [] {
                       Bytes b = MakeRecording(KeyAndFrame());
                       b.push_back(0);
                       return b;
                   },
                   "followed by 1 bytes after its end"},
        DamageCase{"AnEndThatCountsOtherwise", [] { return MakeRecording(KeyAndFrame(), kVersion, 2); },
                   "an end whose counts do not match its records"},
        DamageCase{"MoreLooksThanAnyRecordingHolds",
                   [] {
                       Bytes b = RecordingHeader(kVersion, 1);
                       Payload p = KeyAndFrame();
                       AppendBlock(b, p.data(), p.size());
                       AppendEnd(b, RecordingEnd::kEnded, kMaxRecordedLooks + 1, 1, 1);
                       return b;
                   },
                   "an end whose counts do not match its records"},
        DamageCase{"InputPastTheEnd",
                   [] {
                       return MakeRecording(With(KeyAndFrame(), {(uint8_t)RecordKind::kClose, 9}));
                   },
                   "an end whose counts do not match its records"}),
    NamedBy(&DamageCase::name));

namespace {

struct MismatchCase {
    const char* name;
    std::function<Bytes()> file;
    std::string says;
};

void PrintTo(const MismatchCase& c, std::ostream* os) {
    *os << c.name;
}

// A recording of nothing but one data file read.
Bytes ReadingOnly(const std::string& name, uint64_t size, uint64_t checksum) {
    return MakeRecording(FileRecord(name, size, checksum), kVersion, 0);
}

}  // namespace

class ReplayMismatchTest : public testing::TestWithParam<MismatchCase> {};

TEST_P(ReplayMismatchTest, IsRefusedBeforeTheRunStarts) {
    TestDir dir;
    WriteFile("ship.bmp", std::string("the ship"));
    Bytes bytes = GetParam().file();
    std::string error;
    ASSERT_EQ(ReplayReadBytes(bytes.data(), bytes.size(), &error), 0) << error;
    EXPECT_EQ(ReplayStartPlaying(ReplayMode::kPlay, kVersion, &error), kReplayRefused);
    EXPECT_EQ(error, GetParam().says);
    EXPECT_EQ(ReplayCurrentMode(), ReplayMode::kOff);
}

INSTANTIATE_TEST_SUITE_P(
    EachMismatch, ReplayMismatchTest,
    testing::Values(MismatchCase{"AnotherVersion", [] { return MakeRecording(KeyAndFrame(), "0.9"); },
                                 std::string("recorded by Sea Scroll 0.9; this is Sea Scroll ") + kVersion},
                    MismatchCase{"AnotherShip",
                                 [] { return ReadingOnly("ship.bmp", 8, ChecksumOf("the boat", 8)); },
                                 "recorded with other data files: ship.bmp differs"},
                    MismatchCase{"AShipOfAnotherSize",
                                 [] { return ReadingOnly("ship.bmp", 9, ChecksumOf("the ship", 8)); },
                                 "recorded with other data files: ship.bmp differs"},
                    MismatchCase{"NoSea", [] { return ReadingOnly("sea.bmp", 8, ChecksumOf("the ship", 8)); },
                                 "recorded with other data files: sea.bmp is missing"},
                    MismatchCase{"AFolderForAFile", [] { return ReadingOnly(".", 8, 0); },
                                 "recorded with other data files: . is not a plain file"},
                    MismatchCase{"AShipThatWasNotThere",
                                 [] { return MakeRecording(MissingRecord("ship.bmp"), kVersion, 0); },
                                 "recorded with other data files: ship.bmp was not there when recorded"}),
    NamedBy(&MismatchCase::name));

TEST(ReplayMismatchTest, TheSameShipIsTaken) {
    TestDir dir;
    WriteFile("ship.bmp", std::string("the ship"));
    Bytes bytes = ReadingOnly("ship.bmp", 8, ChecksumOf("the ship", 8));
    std::string error;
    ASSERT_EQ(ReplayReadBytes(bytes.data(), bytes.size(), &error), 0) << error;
    EXPECT_EQ(ReplayStartPlaying(ReplayMode::kPlay, kVersion, &error), 0) << error;
    FILE* out = std::tmpfile();
    ReplayFinish(0, out);
    std::fclose(out);
    // A sea that was not there then, and is not there now.
    bytes = MakeRecording(MissingRecord("sea.bmp"), kVersion, 0);
    ASSERT_EQ(ReplayReadBytes(bytes.data(), bytes.size(), &error), 0) << error;
    EXPECT_EQ(ReplayStartPlaying(ReplayMode::kPlay, kVersion, &error), 0) << error;
}

// ---- recordings cut short, and replays that would run on

namespace {

// The offset just after each block of a recording.
std::vector<size_t> BlockEnds(const std::string& bytes) {
    std::vector<size_t> ends;
    size_t at = RecordingHeader(kVersion, kFrameRowStride).size();
    while (at + 5 <= bytes.size() && bytes[at] == 'B') {
        uint32_t length = 0;
        for (int i = 0; i < 4; i++) length |= (uint32_t)(uint8_t)bytes[at + 1 + i] << (8 * i);
        at += 1 + 4 + length + 4;
        ends.push_back(at);
    }
    return ends;
}

// The recording at path with its end made again: of the kind given, claiming the looks given.
void EndAgain(const std::string& path, RecordingEnd end, uint32_t looks) {
    std::string bytes = ReadFile(path);
    Recording r = Parsed(path);
    Bytes out(bytes.begin(), bytes.end() - kRecordingEndSize);
    AppendEnd(out, end, looks, r.frameCount, (uint32_t)r.clock.size());
    WriteFile(path, out);
}

}  // namespace

// Cut short while the box of a missing ship was up (a full disk, or the program killed then): the
// file holds the run up to the box, and that is how far it plays, whatever the run reads after.
TEST_F(ReplayRunTest, ARecordingCutWhileAStartUpBoxIsUpPlaysBackAsFarAsItGoes) {
    std::remove("ship.bmp");
    auto script = [] {
        TestSetClockStep(16);
        TestKeyBeforePass(30, VK_ESCAPE, true);
    };
    ASSERT_EQ(Record("whole.rec", script).status, 0);
    Recording whole = Parsed("whole.rec");
    ASSERT_GE(whole.boxes.size(), 1u);
    EXPECT_NE(std::find(whole.missing.begin(), whole.missing.end(), "ship.bmp"), whole.missing.end())
        << "the missing ship is recorded";
    // The first block is the one written as the first box went up.
    std::vector<size_t> ends = BlockEnds(ReadFile("whole.rec"));
    ASSERT_GE(ends.size(), 2u);
    size_t upToTheBox = ends[0] + kRecordingEndSize;
    RecordedRun cut = Record("cut.rec", [&] {
        PlatformSetRecordingSpace((int64_t)upToTheBox);
        script();
    });
    ASSERT_EQ(ReadFile("cut.rec").size(), upToTheBox) << cut.errors;
    EXPECT_TRUE(Parsed("cut.rec").boxes.empty());
    for (RecordingEnd end : {RecordingEnd::kDiskFull, RecordingEnd::kUnfinished}) {
        EndAgain("cut.rec", end, Parsed("cut.rec").looks);
        std::string line;
        EXPECT_EQ(PlayBackFresh("cut.rec", ReplayMode::kPlay, &line), 0) << line;
        EXPECT_EQ(line.rfind("replay: every frame matched (", 0), 0u) << line;
        EXPECT_NE(line.find("; the recording stops there"), std::string::npos) << line;
    }
}

// A data file that was missing when the run was recorded and is there now is refused before the
// run, as a changed or removed one is.
// A recording named as a data file that is missing when the run starts (a WAV that sounds.txt
// names) is never read as that file: the run reads it as missing, the recording is removed with
// one line, and the run ends with 2, so that no later run reads a recording as its sound.
TEST_F(ReplayRunTest, ARecordingAtTheNameOfAMissingDataFileIsNotReadAsIt) {
    std::string sounds = ReadFile("sounds.txt");
    std::string wave = sounds.substr(0, sounds.find_first_of("\r\n"));
    ASSERT_FALSE(wave.empty());
    std::remove(wave.c_str());
    RecordedRun run = Record(wave, [] {
        TestSetClockStep(16);
        TestTapBeforePass(2, VK_F1);
        TestKeyBeforePass(10, VK_ESCAPE, true);
    });
    EXPECT_EQ(run.status, kReplayRefused);
    EXPECT_NE(run.errors.find("cannot record into " + wave +
                              ": it is a file the game reads; the recording is removed"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("not a RIFF"), std::string::npos) << run.errors;
    EXPECT_FALSE(FileExists(wave));
}

TEST_F(ReplayRunTest, AFileMissingWhenRecordedAndThereNowIsRefused) {
    std::string ship = ReadFile("ship.bmp");
    std::remove("ship.bmp");
    ASSERT_EQ(Record("run.rec",
                     [] {
                         TestSetClockStep(16);
                         TestKeyBeforePass(10, VK_ESCAPE, true);
                     })
                  .status,
              0);
    WriteFile("ship.bmp", ship);
    std::string line;
    EXPECT_EQ(PlayBackFresh("run.rec", ReplayMode::kPlay, &line), kReplayRefused);
    EXPECT_EQ(line, "recorded with other data files: ship.bmp was not there when recorded");
    std::remove("ship.bmp");
    EXPECT_EQ(PlayBackFresh("run.rec", ReplayMode::kPlay, &line), 0) << line;
}

// A file may claim many more looks than its run made. A replay that differs ends a bounded
// number of looks after its first difference; one of a recording cut short ends once the run is
// past the cut; neither runs on to the looks the file claims.
TEST_F(ReplayRunTest, AReplayEndsSoonAfterItDiffersOrPassesItsCut) {
    RecordedRun run = Record("cut.rec", [] {
        PlatformSetRecordingSpace(3000);
        TestSetClockStep(16);
        TestTapBeforePass(2, VK_F1);
        TestKeyBeforePass(600, VK_ESCAPE, true);
    });
    ASSERT_EQ(Parsed("cut.rec").end, RecordingEnd::kDiskFull) << run.errors;
    uint32_t looks = Parsed("cut.rec").looks;
    EndAgain("cut.rec", RecordingEnd::kDiskFull, kMaxRecordedLooks);
    std::string line;
    uint32_t made = 0;
    EXPECT_EQ(PlayBackFresh("cut.rec", ReplayMode::kTimedemo, &line, &made), 0) << line;
    EXPECT_NE(line.find("its disk having filled"), std::string::npos) << line;
    EXPECT_LT(made, looks + 5000) << line;

    Bytes differs = RecordingHeader(kVersion, 1);
    Payload p = KeyAndFrame();
    AppendBlock(differs, p.data(), p.size());
    AppendEnd(differs, RecordingEnd::kEnded, kMaxRecordedLooks, 1, 1);
    WriteFile("differs.rec", differs);
    EXPECT_EQ(PlayBack("differs.rec", ReplayMode::kTimedemo, &line), 1) << line;
    EXPECT_LT(g_replayCounts.looks, 5000u) << line;
}

// A sound's busy answer is the recording's: a timedemo, which mixes nothing, so that no sound ever
// ends by itself, is told that the sound ended where it ended in the recorded run.
TEST_F(ReplayRunTest, ASoundsBusyAnswerComesFromTheRecording) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        TestSetAudio(true, 22050);
        if (!ReplayStartRecording("sound.rec", kVersion, &error) || !OpenSounds("sounds.txt")) _exit(70);
        PlaySoundEffect(1);
        bool busy = SoundBusy(1);
        TestMixAudio(22050 * 30);  // long enough for any of the sounds to end
        bool ended = !SoundBusy(1);
        delete g_sounds;
        g_sounds = nullptr;
        ReplayFinish(0, stdout);
        _exit(busy && ended ? 0 : 71);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the recorded run did not hear its sound end";
    std::string error;
    ASSERT_EQ(ReplayReadFile("sound.rec", &error), 0) << error;
    ASSERT_EQ(ReplayStartPlaying(ReplayMode::kTimedemo, kVersion, &error), 0) << error;
    ASSERT_TRUE(OpenSounds("sounds.txt"));
    PlaySoundEffect(1);
    EXPECT_TRUE(SoundBusy(1));
    EXPECT_FALSE(SoundBusy(1)) << "ended, as in the recording, though nothing mixed it since";
    delete g_sounds;
    g_sounds = nullptr;
    FILE* out = std::tmpfile();
    ReplayFinish(0, out);
    std::fclose(out);
}

// ---- the recording of a real session, made in a real window (tests/recordings/record.sh)

TEST_F(ReplayRunTest, TheKeptSessionPlaysBackFrameForFrame) {
    std::string line;
    int status = PlayBack(SEAGAME_SOURCE_DIR "/tests/recordings/session.rec", ReplayMode::kPlay, &line);
    EXPECT_EQ(status, 0) << line << "(if the program was meant to change what it shows or plays, make the "
                         << "recording again with tests/recordings/record.sh)";
    EXPECT_GT(TestFrames().size(), 100u);
}

// ---- the checksum

TEST(ChecksumTest, PiecesSumAsTheWhole) {
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (uint8_t)(i * 7 + (i >> 3));
    uint64_t whole = ChecksumOf(bytes.data(), bytes.size());
    for (size_t split : {0, 1, 31, 32, 33, 64, 640, 999, 1000}) {
        Checksum c;
        ChecksumAdd(c, bytes.data(), split);
        ChecksumAdd(c, bytes.data() + split, bytes.size() - split);
        EXPECT_EQ(ChecksumValue(c), whole) << "split at " << split;
    }
}

TEST(ChecksumTest, AnyChangeChangesIt) {
    std::vector<uint8_t> bytes(640 * 4, 7);
    uint64_t was = ChecksumOf(bytes.data(), bytes.size());
    for (size_t at : {0, 7, 31, 32, 639, 640, 2559}) {
        std::vector<uint8_t> changed = bytes;
        changed[at] ^= 1;
        EXPECT_NE(ChecksumOf(changed.data(), changed.size()), was) << "a bit of byte " << at;
    }
    // Words moved to other places: within a lane, and from one row to the next.
    std::vector<uint8_t> moved = bytes;
    moved[0] = 1, moved[32] = 2;
    std::vector<uint8_t> swapped = bytes;
    swapped[0] = 2, swapped[32] = 1;
    EXPECT_NE(ChecksumOf(moved.data(), moved.size()), ChecksumOf(swapped.data(), swapped.size()));
    EXPECT_NE(ChecksumOf(bytes.data(), 100), ChecksumOf(bytes.data(), 101)) << "the length counts";
}

TEST(ChecksumTest, Crc32IsTheUsualOne) {
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32("6789", 4, Crc32("12345", 5)), 0xCBF43926u);
}
