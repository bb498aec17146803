// capture_test.cpp -- the pictures a player keeps, read back by giflib's and libpng's decoders: a
// replay of the kept session as a GIF holds every frame the test host was shown, at the run's pace;
// GIFs keep each frame's palette and only what changed; a PNG is the frame on screen; the keys'
// captures stop at their limit, and a folder or a disk that fails says one line and nothing half
// written is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/hosts/testing/testhost.h"
#include "platform/start/recording.h"
#include "platform/support/capture.h"
#include "platform/support/frame_tap.h"
#include "platform/support/pictures.h"
#include "tests/support/files.h"
#include "tests/support/gif_read.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_read.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;

// Checks captured pictures by decoding the written files and comparing them with the frames that
// went in. The writer tests hand TestPicture frames straight to GifWriter and WritePng; the replay
// and scripted tests run the program with a frame tap that passes frames on to CaptureTakeFrame,
// then compare the files with TestFrames(). The values the taps need, s_times, s_atFrame and
// s_frame, live at file level because the tap lambdas capture nothing. Failures are provoked by
// using a plain file as a folder and by FileSizeLimit.
std::vector<HostColour> ColoursOf(const TestFrame& frame) {
    std::vector<HostColour> colours;
    // The fourth byte of a PALETTEENTRY, its flags, is dropped, since the decoded pictures have
    // only red, green and blue to compare with.
    for (const PALETTEENTRY& e : frame.palette) colours.push_back({e.peRed, e.peGreen, e.peBlue});
    return colours;
}

// The names in the current folder, to see that nothing was left beside a file.
std::vector<std::string> Names(const std::string& folder = ".") {
    std::vector<std::string> names;
    // A folder that was not made counts as empty; the iterator would throw on it.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the tests compare whole lists and index into them.
    std::sort(names.begin(), names.end());
    return names;
}

// Writes past limit bytes fail with EFBIG, as a disk that fills fails with ENOSPC.
class FileSizeLimit {
public:
    // The limit holds for the whole process and for the size of each file separately, so keep the
    // object's scope as small as the test allows.
    explicit FileSizeLimit(rlim_t limit) {
        // By default this signal ends the process; ignored, it lets the write fail with EFBIG
        // instead. It stays ignored after the object is gone.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &was_);
        rlimit now = was_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        now.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &was_); }

private:
    rlimit was_{};
};

// ---- the writers

TEST(GifWriterTest, EachFrameDecodesExactlyWithItsPaletteAndDelay) {
    TestDir dir;
    TestPicture first(40, 30, 0, 0, 8);  // rows with padding after them
    TestPicture same = first;
    TestPicture corner = first;
    // Rows are pitch bytes apart, not width bytes, so the last pixel is at 29 * pitch + 39.
    corner.pixels[(size_t)29 * corner.pitch + 39] ^= 0x55;  // one pixel, in the last row and column
    TestPicture middle = corner;
    for (int y = 10; y < 14; ++y) middle.pixels[(size_t)y * middle.pitch + 20] = 3;
    TestPicture repainted = middle;  // the same indexes through other colours
    // Flipping the top bit changes the red of each colour while the indexes stay equal, so the
    // palette is the sole difference from the frame before.
    for (HostColour& c : repainted.colours) c.red ^= 0x80;
    TestPicture back = repainted;  // the file's own colours again
    // Indexes as in the frame before, colours as in the first frame: the writer has to notice that
    // the file's own palette fits again.
    std::memcpy(back.colours, first.colours, sizeof back.colours);
    // The frames form a chain in which each is built from an earlier one, so their order is part
    // of the test. An unchanged frame must still come back as a frame with its own delay, and 0
    // and 65535 are the ends of GIF's 16-bit delay. Only the repainted frame is expected to carry
    // a local palette.
    struct Case {
        const char* name;
        const TestPicture* frame;
        int delay;
        bool local;
    } cases[] = {{"the first", &first, 2, false},          {"the same again", &same, 1, false},
                 {"a corner pixel", &corner, 2, false},    {"a few pixels", &middle, 0, false},
                 {"another palette", &repainted, 7, true}, {"the first palette", &back, 65535, false}};
    GifWriter gif;
    std::string error;
    ASSERT_TRUE(gif.Open("frames.gif", &error)) << error;
    for (const Case& c : cases)
        ASSERT_TRUE(gif.Add(c.frame->View(), c.delay, &error)) << c.name << ": " << error;
    ASSERT_TRUE(gif.Close(&error)) << error;
    // Listed after Close, when the file must stand under its final name with no helper file left.
    EXPECT_EQ(Names(), std::vector<std::string>{"frames.gif"});

    DecodedGif decoded = Decode("frames.gif");
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.width, 40);
    EXPECT_EQ(decoded.height, 30);
    // An assertion that stops the test, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(decoded.frames.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Decoded& d = decoded.frames[i];
        // The whole picture is compared, even for a frame in which a single pixel changed.
        EXPECT_EQ(d.indexes, c.frame->Packed()) << c.name;
        EXPECT_EQ(d.colours, std::vector<HostColour>(c.frame->colours, c.frame->colours + 256)) << c.name;
        EXPECT_EQ(d.delay, c.delay) << c.name;
        EXPECT_EQ(d.local, c.local) << c.name;
    }
}

TEST(GifWriterTest, AFailureLeavesNoFileUnderTheNameNorBesideIt) {
    TestDir dir;
    TestPicture frame(64, 64, 1, 0);
    std::string error;
    {
        // The inner blocks destroy their writer at the closing brace, so cleaning up on
        // destruction is covered by the listing further down.
        GifWriter gif;  // no frame at all: no GIF
        ASSERT_TRUE(gif.Open("none.gif", &error)) << error;
        EXPECT_FALSE(gif.Close(&error));
        EXPECT_EQ(error, "no frame was shown");
    }
    {
        GifWriter gif;  // a frame of another size
        ASSERT_TRUE(gif.Open("sizes.gif", &error)) << error;
        ASSERT_TRUE(gif.Add(frame.View(), 2, &error)) << error;
        // The same height but half the width, so a check of the height alone would not catch it.
        TestPicture other(32, 64, 1, 0);
        EXPECT_FALSE(gif.Add(other.View(), 2, &error));
        EXPECT_EQ(error, "the picture changed its size");
    }
    {
        GifWriter gif;  // writes that fail: the file may not grow
        // Declared after the writer and so destroyed before it: the limit is already lifted when
        // the writer cleans up.
        FileSizeLimit limit(2000);
        ASSERT_TRUE(gif.Open("full.gif", &error)) << error;
        bool added = true;
        // Frames with changing content make the file grow towards the 2000 bytes. The loop stops
        // at the first failure, which keeps that call's error for the check below.
        for (int i = 0; i < 20 && added; ++i) {
            TestPicture next(64, 64, i * 31, 0);
            added = gif.Add(next.View(), 2, &error);
        }
        // Buffered bytes may reach the disk only at the end, so the failure may come from Add or
        // from Close; both must give the same cause.
        if (added) {
            EXPECT_FALSE(gif.Close(&error));
        }
        EXPECT_EQ(error, std::strerror(EFBIG));
    }
    {
        GifWriter gif;  // dropped on purpose
        ASSERT_TRUE(gif.Open("dropped.gif", &error)) << error;
        ASSERT_TRUE(gif.Add(frame.View(), 2, &error)) << error;
        // Given up after a good frame: the listing below must not show it either.
        gif.Abandon();
    }
    EXPECT_EQ(Names(), std::vector<std::string>{});
    // Made after the listing, which would otherwise contain it. A plain file in the place of a
    // folder makes the open fail with ENOTDIR.
    WriteFile("file", "not a folder");
    GifWriter gif;
    EXPECT_FALSE(gif.Open("file/into.gif", &error));
    EXPECT_EQ(error, std::strerror(ENOTDIR));
}

TEST(PngWriterTest, TheFrameDecodesExactlyAndAFailureLeavesNothing) {
    TestDir dir;
    // A full screen, the smallest picture there can be, and one whose rows have bytes after them
    // that must not reach the file.
    struct Case {
        const char* name;
        TestPicture frame;
    } cases[] = {{"640 by 480", TestPicture(640, 480, 5, 9)},
                 {"one pixel", TestPicture(1, 1, 200, 1)},
                 {"rows padded", TestPicture(33, 7, 2, 3, 15)}};
    for (const Case& c : cases) {
        std::string error;
        // The same name is written each time, so a later picture has to replace the earlier one.
        ASSERT_TRUE(WritePng("shot.png", c.frame.View(), &error)) << c.name << ": " << error;
        DecodedPng png = ReadPng("shot.png");
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(png.width, c.frame.width) << c.name;
        EXPECT_EQ(png.height, c.frame.height) << c.name;
        EXPECT_EQ(png.indexes, c.frame.Packed()) << c.name;
        EXPECT_EQ(png.colours, std::vector<HostColour>(c.frame.colours, c.frame.colours + 256)) << c.name;
    }
    std::string error;
    {
        // The palette alone takes 256 * 3 = 768 bytes, so a 640 by 480 picture does not fit into
        // 1000.
        FileSizeLimit limit(1000);
        TestPicture big(640, 480, 5, 9);
        EXPECT_FALSE(WritePng("big.png", big.View(), &error));
        EXPECT_EQ(error, std::strerror(EFBIG));
    }
    // shot.png is left from the loop above; big.png and anything written on its way must be gone.
    EXPECT_EQ(Names(), std::vector<std::string>{"shot.png"});
    WriteFile("file", "not a folder");
    EXPECT_FALSE(WritePng("file/shot.png", cases[0].frame.View(), &error));
    EXPECT_EQ(error, std::strerror(ENOTDIR));
}

// ---- a replay as a GIF

std::vector<uint32_t> s_times;  // each frame's clock, as the tap saw it

TEST(ReplayGifTest, TheKeptSessionHoldsEveryFrameOfTheReplayAtItsPace) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets()) << "no generated assets (build the assets target)";
    std::string error;
    ASSERT_EQ(ReplayReadFile(SEAGAME_SOURCE_DIR "/tests/recordings/session.rec", &error), 0) << error;
    ASSERT_EQ(ReplayStartPlaying(ReplayMode::kTimedemo, SEAGAME_VERSION, &error), 0) << error;
    // Asked for before the run, so that the first frame is already in the file.
    ASSERT_TRUE(CaptureGifInto((dir.path() + "/session.gif").c_str(), &error)) << error;
    // Every frame's clock is noted on its way to the GIF.
    SetFrameTap([](const PictureFrame& frame, uint32_t milliseconds) {
        // Noted before the frame is handed on, so that entry i belongs to frame i of the GIF and
        // of TestFrames().
        s_times.push_back(milliseconds);
        CaptureTakeFrame(frame, milliseconds);
    });
    FILE* out = std::tmpfile();
    int result = RunWinMain();
    // Read straight after the run, as the moment until which the last frame stayed on screen.
    uint32_t end = FrameClock();
    int status = ReplayFinish(result, out);
    ASSERT_EQ(status, 0) << "the kept session no longer plays back";
    // Kept only after the replay has been found to match; true asks for the file to stay.
    ASSERT_TRUE(CaptureFinish(true, &error)) << error;
    std::fclose(out);
    // The folder also holds the game's files, so names that contain session.gif are counted; a
    // helper file with something added to the name would make it two.
    std::vector<std::string> names = Names(dir.path());
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(),
                      [](const std::string& name) { return name.find("session.gif") != std::string::npos; }),
        1)
        << "nothing beside it";

    DecodedGif gif = Decode("session.gif");
    ASSERT_EQ(gif.error, "");
    const std::vector<TestFrame>& shown = TestFrames();
    // Guards against a run that ended early and would then match a GIF that is just as short.
    ASSERT_GT(shown.size(), 100u);
    ASSERT_EQ(gif.frames.size(), shown.size());
    ASSERT_EQ(s_times.size(), shown.size());
    EXPECT_EQ(gif.width, shown[0].width);
    EXPECT_EQ(gif.height, shown[0].height);
    // The delays added up so far, which is the start of the next frame. Starts are rounded, not
    // delays: frames 16 ms apart start at 0, 2, 3 and 5 hundredths, with delays 2, 1 and 2.
    // Rounding each delay to 2 would turn 1.6 seconds for 100 frames into 2.0.
    uint64_t sum = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(gif.frames[i].indexes, shown[i].pixels) << "frame " << i;
        EXPECT_EQ(gif.frames[i].colours, ColoursOf(shown[i])) << "frame " << i;
        // Each frame starts at its own time, to the hundredth.
        EXPECT_EQ(sum, ((uint64_t)(s_times[i] - s_times[0]) + 5) / 10) << "frame " << i;
        // Added after the check, because a frame's own delay moves only the frames behind it.
        sum += (uint64_t)gif.frames[i].delay;
    }
    // Covers the last frame too, which has no successor to give it an end. The tolerance is one
    // percent and a hundredth of a second, so 0.11 s for a run of 10 s.
    double seconds = (end - s_times[0]) / 1000.0;
    EXPECT_NEAR(sum / 100.0, seconds, 0.01 * seconds + 0.01)
        << "the delays against the run's " << seconds << " s";
    CaptureCounts counts = CaptureLastCounts();
    EXPECT_EQ(counts.frames, (int)shown.size());
    EXPECT_EQ(counts.hundredths, sum);
}

// ---- the keys' pictures, on a scripted run

// What the tap does at each frame of a run: its number, and the frames seen so far.
std::function<void(size_t)> s_atFrame;
// Counts from 0, so the number given to the callback is also the index into TestFrames().
size_t s_frame = 0;

// Runs the program once on a fixed script of keys and calls atFrame at each frame. The callback
// may hold references to the caller's locals, since the run is over before this returns; the
// stored copy must not be called after that.
void RunWithTap(const std::function<void(size_t)>& atFrame) {
    s_atFrame = atFrame;
    s_frame = 0;
    SetFrameTap([](const PictureFrame& frame, uint32_t milliseconds) {
        // The callback goes first, so a capture it starts takes in this very frame and not the
        // next one.
        s_atFrame(s_frame++);
        CaptureTakeFrame(frame, milliseconds);
    });
    // A fixed step makes the frame times, and with them the GIF's delays and length, the same on
    // any machine.
    TestSetClockStep(16);
    TestTapBeforePass(5, VK_F1);
    TestKeyBeforePass(20, VK_RIGHT, true);
    // Brings the run to its end, late enough to leave frames for the captures to record.
    TestKeyBeforePass(60, VK_ESCAPE, true);
    TestForgetBoxes(false);
    RunWinMain();
}

// Splits at newlines. A last line without one is kept, a closing newline adds no empty line, and
// an empty text gives no lines: "a\n\nb" becomes "a", "" and "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // Without a further newline end is npos, and the oversized length is cut by substr to what
        // is left.
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST(CaptureKeysTest, AScreenshotIsTheFrameOnScreenAndAGifEndsAtItsLimit) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets()) << "no generated assets (build the assets target)";
    std::string folder = dir.path() + "/pictures/the-game";
    CaptureSetPlace(folder, "the-game");
    // 300 is in milliseconds, reported below as 0.30 seconds. The second limit is 96 * 1048576,
    // set high so that the time is what ends this capture.
    CaptureSetLimits({300, (uint64_t)96 << 20});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    size_t shotAt = 0;
    // The captures are started from inside the tap, at a frame whose number is known, so the files
    // can be compared with exact entries of TestFrames().
    RunWithTap([&](size_t frame) {
        if (frame == 10) {
            EXPECT_TRUE(CaptureScreenshot());
            shotAt = frame;
            CaptureToggleGif();
            EXPECT_TRUE(CaptureGifRunning());
        }
    });
    std::string error;
    // Comes before the captured output is read, so lines written while finishing are included.
    ASSERT_TRUE(CaptureFinish(true, &error)) << error;
    std::vector<std::string> out;
    // The run may print lines of its own; only those with the name given to CaptureSetPlace are
    // compared.
    for (const std::string& line : Lines(testing::internal::GetCapturedStdout()))
        if (line.rfind("the-game:", 0) == 0) out.push_back(line);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("the-game:"), std::string::npos) << err;

    std::vector<std::string> names = Names(folder);
    ASSERT_EQ(names.size(), 2u) << "a PNG and a GIF";
    // The names are sorted, which puts .gif before .png when the rest of the name is the same.
    std::string gifName = folder + "/" + names[0], pngName = folder + "/" + names[1];
    EXPECT_EQ(names[0].rfind("the-game-", 0), 0u);
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".gif");
    EXPECT_EQ(names[1].substr(names[1].size() - 4), ".png");

    ASSERT_EQ(out.size(), 3u);
    // The GIF's line is first although the screenshot was asked for first: the frame reaches
    // CaptureTakeFrame only after the callback has returned, and the toggle has reported by then.
    EXPECT_EQ(out[0], "the-game: capturing the screen into " + gifName);
    EXPECT_EQ(out[1], "the-game: saved the screen in " + pngName);
    // Just the beginning here; the full line is compared at the end, once the frames have been
    // counted.
    EXPECT_EQ(out[2].rfind("the-game: the capture reached its limit of 0.30 seconds: saved ", 0), 0u)
        << out[2];

    const std::vector<TestFrame>& shown = TestFrames();
    DecodedPng png = ReadPng(pngName);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.indexes, shown[shotAt].pixels);
    EXPECT_EQ(png.colours, ColoursOf(shown[shotAt]));

    // 16 ms a frame: the frames of 0.3 s, starting with the one the key came at.
    DecodedGif gif = Decode(gifName);
    ASSERT_EQ(gif.error, "");
    // The frames start at 0, 16 and so on up to 18 * 16 = 288 ms; the next, at 304, is past the
    // 300. That makes 19.
    ASSERT_EQ(gif.frames.size(), 19u);
    uint64_t sum = 0;
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        EXPECT_EQ(gif.frames[i].indexes, shown[shotAt + i].pixels) << "frame " << i;
        sum += (uint64_t)gif.frames[i].delay;
    }
    // The last frame starts at 288 ms, rounded to 29 hundredths, and is ended by the limit at 30,
    // so its delay is 1 and not a full step.
    EXPECT_EQ(sum, 30u);
    EXPECT_EQ(out[2],
              "the-game: the capture reached its limit of 0.30 seconds: saved 19 frames (0.30 seconds) in " +
                  gifName);
}

TEST(CaptureKeysTest, AFolderOrADiskThatFailsSaysOneLineAndTheGameGoesOn) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets()) << "no generated assets (build the assets target)";
    WriteFile("file", "not a folder");
    CaptureSetPlace(dir.path() + "/file/the-game", "the-game");
    // Back to the default limits, so that a short limit set by another test cannot end this
    // capture before the disk fails.
    CaptureSetLimits(CaptureLimits());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Starts as true so that the check below passes only if the callback ran and found no capture
    // going.
    bool running = true;
    // Held by pointer because the limit has to begin in the middle of the run, inside the
    // callback, and end before the output is read.
    std::unique_ptr<FileSizeLimit> limit;
    RunWithTap([&](size_t frame) {
        // Both requests fail on the same folder, and each must report on its own.
        if (frame == 5) {
            CaptureScreenshot();
            CaptureToggleGif();
            running = CaptureGifRunning();
        }
        if (frame == 6) {
            // A folder that can be made, so this capture does start and then fails while its file
            // grows past 100000 bytes.
            CaptureSetPlace(dir.path() + "/full", "the-game");
            limit = std::make_unique<FileSizeLimit>(100000);
            CaptureToggleGif();
        }
    });
    std::string error;
    // A capture started by the toggle has already reported its failure, so finishing does not
    // report it again as an error.
    EXPECT_TRUE(CaptureFinish(true, &error)) << "no GIF asked for by name";
    limit.reset();
    EXPECT_FALSE(running);
    std::string out = testing::internal::GetCapturedStdout();
    std::vector<std::string> err = Lines(testing::internal::GetCapturedStderr());
    std::string folder = dir.path() + "/file/the-game";
    std::vector<std::string> names = Names(dir.path() + "/full");
    EXPECT_EQ(names, std::vector<std::string>{}) << "no half GIF, nothing beside it";
    std::vector<std::string> ours;
    for (const std::string& line : err)
        if (line.rfind("the-game:", 0) == 0) ours.push_back(line);
    // One line for the screenshot, one for the GIF that could not start and one for the GIF that
    // could not be written; frames after the failure add none.
    ASSERT_EQ(ours.size(), 3u) << testing::PrintToString(err);
    std::string notDir = std::strerror(ENOTDIR);
    EXPECT_EQ(ours[0],
              "the-game: cannot save the screen in " + folder + ": " + notDir + "; the game goes on");
    EXPECT_EQ(ours[1],
              "the-game: cannot capture the screen into " + folder + ": " + notDir + "; the game goes on");
    // The rest of the file name is not fixed, so the beginning and the cause are checked
    // separately.
    EXPECT_EQ(ours[2].rfind("the-game: cannot save " + dir.path() + "/full/the-game-", 0), 0u) << ours[2];
    EXPECT_NE(ours[2].find(std::string(": ") + std::strerror(EFBIG) + "; the game goes on"),
              std::string::npos)
        << ours[2];
    // Escape comes before pass 60, so more than 50 frames show that the failures at frames 5 and 6
    // did not stop the run.
    EXPECT_GT(TestFrames().size(), 50u) << "the game went on to its end";
}

}  // namespace

namespace {

// A replay that did not match keeps no GIF: the one beside its name is dropped.
TEST(ReplayGifTest, AGifNotKeptLeavesNothing) {
    TestDir dir;
    std::string error;
    ASSERT_TRUE(CaptureGifInto("replay.gif", &error)) << error;
    TestPicture frame(16, 16, 3, 0);
    // Seven frames, at 0 to 96 ms, so there is real content to throw away. They are handed over
    // directly, without running the program.
    for (uint32_t t = 0; t < 100; t += 16) CaptureTakeFrame(frame.View(), t);
    CaptureStop();
    // Dropping the GIF on request is not a failure, so the result is still true.
    EXPECT_TRUE(CaptureFinish(false, &error)) << error;
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace

namespace {

// With no home, there is no pictures folder: the key says so in one line and makes nothing.
TEST(CaptureKeysTest, WithoutAPicturesFolderTheKeySaysSo) {
    TestDir dir;
    CaptureSetPlace("", "the-game");
    testing::internal::CaptureStderr();
    // Called without a run or a tap, so the refusal has to come from the toggle itself.
    CaptureToggleGif();
    EXPECT_FALSE(CaptureGifRunning());
    // The whole of standard error is compared, so a second line would fail the test as well.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "the-game: there is no pictures folder to save the screen in (neither XDG_PICTURES_DIR nor a home "
        "names one); the game goes on\n");
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
