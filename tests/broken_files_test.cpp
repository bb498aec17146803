// broken_files_test.cpp -- every way a file of the game can be wrong, and the line on standard
// error that names the file and the cause: one case each, the whole program run on the test host
// with the default files but the one broken. The boxes and the loaders' results are the other
// tests' business; here it is the line a person reads in the terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;

// Breaks one default file at a time in a fresh folder, runs the program in a forked child with
// standard error sent to stderr.txt, and searches that text for the expected line. The table
// kCases drives it: a row's breakIt changes the files through the Poke helpers, the RIFF builders
// or the file system, and StandardErrorOfARun then forks, waits and returns the text. Two further
// tests use the same runner without a broken file. The order matters: assets are copied, then
// broken, then opened to other users where a row asks for it. kNobody is the user and group the
// child becomes when the tests run as root.
constexpr uid_t kNobody = 65534;

// Changes the 32-bit little-endian field at offset of a file.
void Poke32(const std::string& name, size_t offset, uint32_t value) {
    // The whole file is read, patched in memory and written back at the same length, so the four
    // bytes from offset on must already exist.
    std::string bytes = ReadFile(name);
    // Lowest byte first: 1000000 is 0x000F4240 and is stored as 40 42 0F 00.
    for (int i = 0; i < 4; i++) bytes[offset + i] = char(value >> (8 * i));
    WriteFile(name, bytes);
}

// The 16-bit counterpart of Poke32, with the same need for the bytes to exist; 24 is stored as 18
// 00.
void Poke16(const std::string& name, size_t offset, uint16_t value) {
    std::string bytes = ReadFile(name);
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
    WriteFile(name, bytes);
}

// Joins the parts in the order given, with nothing between them, so the caller decides the order
// of the chunks.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The form type WAVE has to come before the chunks, inside the outer RIFF chunk. What the chunks
// hold is not checked here, which lets a row leave out the format or the data chunk.
Bytes Riff(const Bytes& chunks) {
    return RiffChunk("RIFF", Concat({Bytes{'W', 'A', 'V', 'E'}, chunks}));
}

// Builds the 16-byte format chunk. The byte rate and the block size are derived, so they agree
// with the other fields: 22050 Hz, mono, 16 bits gives 44100 bytes a second and 2 bytes a block.
// The space in "fmt " is part of the four-byte chunk name.
Bytes FormatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes fmt;
    Put16(fmt, tag);
    Put16(fmt, channels);
    Put32(fmt, rate);
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    return RiffChunk("fmt ", fmt);
}

// An aggregate filled by position, so the order of the fields is the order in the rows of kCases;
// a row that leaves out the last field runs as the current user.
struct Case {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void()> breakIt;  // run in the game's folder, on the default files
    // Written without its newline, which the test appends before it searches.
    const char* line;               // the line standard error must hold, exactly once
    // Needed for a row that relies on mode 0, because root can read a file whatever its mode says.
    bool unprivileged = false;      // run as a user the file's permissions apply to
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name for the parameter
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The picture rows patch the BMP header by offset: 10 is the pixel offset, 18 the width, 28 the
// bits per pixel, 30 the compression. The expected numbers follow from the layout: 54 bytes of
// headers and 1024 of colours put the pixels at 1078, and 128 * 290 pixels end at 38198. Cut at
// 2000 bytes, 922 bytes of pixels are left, which is 7 whole rows of 128.
const Case kCases[] = {
    {"BitmapMissing", [] { fs::remove("ship.bmp"); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: missing; the game goes on without the ship"},
    {"BitmapNotARegularFile",
     [] {
         // The name has to be free first, since a folder cannot be created over a file.
         fs::remove("ship.bmp");
         fs::create_directory("ship.bmp");
     },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: not a regular file (a folder); the game goes on without the "
     "ship"},
    {"BitmapUnreadable", [] { chmod("ship.bmp", 0); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: unreadable (Permission denied); the game goes on without "
     "the ship",
     true},
    {"BitmapNotABmp", [] { WriteFile("ship.bmp", std::string("PK\x03\x04 a zip file, not a picture")); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: not a BMP picture; the game goes on without the ship"},
    {"BitmapNot8Bits", [] { Poke16("ship.bmp", 28, 24); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: not an 8-bit picture (24 bits per pixel); the game goes on "
     "without the ship"},
    {"BitmapCompressed", [] { Poke32("ship.bmp", 30, 1); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: compressed (8-bit run-length encoding), which is not read; "
     "the "
     "game goes on without the ship"},
    {"BitmapHeaderOutsideTheFile", [] { fs::resize_file("ship.bmp", 30); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: header outside the file (30 bytes, shorter than a BMP's "
     "headers); the game goes on without the ship"},
    {"BitmapPixelOffsetOutsideTheFile", [] { Poke32("ship.bmp", 10, 1000000); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: pixel offset 1000000 outside the file's pixels (headers end "
     "at "
     "54, the file at 38198); the game goes on without the ship"},
    {"BitmapSizeDoesNotFit", [] { Poke32("ship.bmp", 18, 64); },
     "sea-scroll: Couldn't LoadBitmap: ship.bmp: its size, 64 by 290, does not fit the 128 by 290 picture; "
     "the "
     "game goes on without the ship"},
    {"PaletteOfAPictureNot8Bits", [] { Poke16("ship.bmp", 28, 4); },
     "sea-scroll: Couldn't LoadPalette: ship.bmp: not an 8-bit picture (4 bits per pixel); the game goes on "
     "with "
     "the default palette"},
    {"SeaNot8BitsWithoutABox", [] { Poke16("sea.bmp", 28, 24); },
     "sea-scroll: sea.bmp: not an 8-bit picture (24 bits per pixel); the game goes on with a black sea"},
    {"SeaCutShort", [] { fs::resize_file("sea.bmp", 5000); },
     "sea-scroll: sea.bmp: cut short at 5000 bytes (6 of its 480 rows); the game shows the rows it holds, "
     "black "
     "above them"},
    {"BitmapCutShort", [] { fs::resize_file("ship.bmp", 2000); },
     "sea-scroll: ship.bmp: cut short at 2000 bytes (7 of its 290 rows); the game shows the rows it holds"},
    {"SoundListMissing", [] { fs::remove("sounds.txt"); },
     "sea-scroll: Couldn't open sound list!: sounds.txt: missing; the game goes on without sound"},
    {"SoundListPastItsBytes", [] { WriteFile("sounds.txt", std::string(25800, '\n') + "gull.wav\n"); },
     "sea-scroll: sounds.txt: longer than the 25700 bytes read of it; the game goes on without the names "
     "after "
     "them"},
    {"SoundListPastItsNames",
     [] {
         // 101 names of 9 bytes are 909 bytes, well inside the 25700 that are read, so it is the
         // count of names that is exceeded and not the length.
         std::string list;
         for (int i = 0; i < 101; i++) list += "gull.wav\n";
         WriteFile("sounds.txt", list);
     },
     "sea-scroll: sounds.txt: more than 100 names; the game goes on without the names after the hundredth"},
    {"SoundNameWithControlBytes", [] { WriteFile("sounds.txt", "\x1b[2J\x1b[31mred.wav\n"); },
     "sea-scroll: Couldn't open WAV file!: \\x1b[2J\\x1b[31mred.wav: missing; the game goes on without that "
     "sound"},
    {"SoundNameNotUtf8", [] { WriteFile("sounds.txt", "\xff\xc0\xaf\xc2\x9b\x9b\xc3.wav\n"); },
     "sea-scroll: Couldn't open WAV file!: \\xff\\xc0\\xaf\\xc2\\x9b\\x9b\\xc3.wav: missing; the game goes "
     "on without that "
     "sound"},
    {"SoundNameUtf8StaysAsItIs", [] { WriteFile("sounds.txt", "mouette\xc3\xa9.wav\n"); },
     "sea-scroll: Couldn't open WAV file!: mouette\xc3\xa9.wav: missing; the game goes on without that "
     "sound"},
    {"SoundMissing", [] { fs::remove("gull.wav"); },
     "sea-scroll: Couldn't open WAV file!: gull.wav: missing; the game goes on without that sound"},
    {"SoundNotRiffWave",
     [] { WriteFile("gull.wav", std::string("ID3\x04 an MP3 file, not a WAV file at all")); },
     "sea-scroll: gull.wav: not a RIFF WAVE file; the game goes on without that sound"},
    {"SoundWithoutFormatChunk", [] { WriteFile("gull.wav", Riff(RiffChunk("data", Bytes(64, 0x80)))); },
     "sea-scroll: gull.wav: no format chunk; the game goes on without that sound"},
    {"SoundWithoutDataChunk", [] { WriteFile("gull.wav", Riff(FormatChunk(1, 1, 22050, 16))); },
     "sea-scroll: gull.wav: no data chunk; the game goes on without that sound"},
    {"SoundInAFormatNotPlayed",
     [] {
         // Both chunks are present and well formed, so the format tag 7 is what the line has to be
         // about.
         WriteFile("gull.wav",
                   Riff(Concat({FormatChunk(7, 1, 8000, 8), RiffChunk("data", Bytes(64, 0xFF))})));
     },
     "sea-scroll: gull.wav: a format the bank does not play (mu-law, 8 bits, mono, 8000 Hz); the game "
     "goes "
     "on without that sound"},
    {"DebugFileAFolder", [] { fs::create_directory("debug.txt"); },
     "sea-scroll: Couldn't Open Debug File: debug.txt: cannot be written (Is a directory); the game goes on "
     "without its log"},
    {"DebugFileAHardLink",
     [] {
         // The second name raises the file's link count to 2, the number the expected line gives.
         WriteFile("other.txt", std::string("kept\n"));
         fs::create_hard_link("other.txt", "debug.txt");
     },
     "sea-scroll: Couldn't Open Debug File: debug.txt: a file of 2 names (hard links), which is left alone; "
     "the "
     "game goes on without its log"},
    {"DebugFileASymbolicLink", [] { fs::create_symlink("other.txt", "debug.txt"); },
     "sea-scroll: Couldn't Open Debug File: debug.txt: a symbolic link, which is left alone; the game goes "
     "on "
     "without its log"},
};

// Runs the whole program in a child, in the current folder, and gives what it wrote on standard
// error; status 77 when it could not drop its privileges as asked.
std::string StandardErrorOfARun(bool unprivileged, int* status) {
    // An absolute path, built before the fork, so that the child writes and the parent reads the
    // same file.
    std::string err = fs::current_path().string() + "/stderr.txt";
    // Output still buffered here would be copied into the child by the fork and could be written
    // twice.
    std::fflush(nullptr);
    // A child keeps the program's global state, its changed user and its redirected standard error
    // out of the test process, and a crash shows as a status.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. A process that is not root to begin with stays as it is.
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(77);
        // Opened after the change of user, so the folder must be writable for that user.
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(2);
        // The limit must be set before the program starts; it keeps the run short.
        TestSetPassLimit(3);
        RunWinMain();
        // Leaves without running the exit handlers and static destructors inherited from the test
        // process. The program's own result is not passed on: 0 means that it returned.
        _exit(0);
    }
    // Waiting comes before reading, so the text is complete; status is left for the caller to
    // judge.
    waitpid(child, status, 0);
    return ReadFile(err);
}

// Holds no state of its own; it exists to tie the rows of kCases to the test below.
class BrokenFileTest : public testing::TestWithParam<Case> {};

TEST_P(BrokenFileTest, NamesTheFileAndTheCauseOnStandardError) {
    const Case& c = GetParam();
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets()) << "the default assets are not built in " << SEAGAME_BUILD_DIR;
    // The break follows the copy, as most rows change or remove a file that the copy has just put
    // there.
    c.breakIt();
    if (c.unprivileged) {
        // Only root's run changes user, and then the child must be able to create stderr.txt in a
        // folder that root owns.
        if (geteuid() == 0) chmod(dir.path().c_str(), 0777);
        // The child may need to write the files it finds here. ship.bmp is left out, because
        // opening it up would undo the mode 0 that the row has just set.
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename() != "ship.bmp") chmod(entry.path().c_str(), 0666);
    }
    int status = 0;
    std::string said = StandardErrorOfARun(c.unprivileged, &status);
    // Looked at before the check for 0, so that a machine which refuses the change of user skips
    // the row instead of failing it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended with " << status;
    // With the newline included, a longer line that merely begins with the expected text does not
    // match.
    std::string line = std::string(c.line) + "\n";
    size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << "standard error said:\n" << said;
    // The second search starts one character past the first hit; without a hit there is no such
    // place to start from.
    if (at != std::string::npos) {
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "twice:\n" << said;
    }
}

// Makes one test out of each row, named after it, such as
// EachCause/BrokenFileTest.NamesTheFileAndTheCauseOnStandardError/BitmapMissing.
INSTANTIATE_TEST_SUITE_P(EachCause, BrokenFileTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A box about no file keeps its text on its line: a display that cannot be had, the report.
TEST(BoxLines, ABoxWithoutACauseHasItsTitleAndText) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    // Set in this process before the fork, so the child inherits it with the rest of the memory.
    TestFailCall("IDirectDraw2::SetDisplayMode", DDERR_GENERIC, 1);
    int status = 0;
    std::string said = StandardErrorOfARun(false, &status);
    EXPECT_NE(said.find("sea-scroll: Couldn't Set Display Mode!: Game Failed.\n"), std::string::npos) << said;
}

// The default files load without a single line of the program's own but the frame-rate report's.
TEST(BrokenFiles, NoneBrokenNoLine) {
    TestDir dir;
    ASSERT_TRUE(CopyDefaultAssets());
    int status = 0;
    std::string said = StandardErrorOfARun(false, &status);
    // Checked first, because a run that died early could also leave standard error without a line.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run ended with " << status;
    // The colon and the space are part of the search, so output that lacks exactly this prefix is
    // let through.
    EXPECT_EQ(said.find("sea-scroll: "), std::string::npos) << said;
}

}  // namespace
