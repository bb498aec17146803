// saved_test.cpp -- saved files: written whole and read back, bounded, with plain names only; a
// write killed at any moment leaves the old file or the new one; a full disk and a read-only
// folder say one line and leave the old file as it was; what replays read is what was recorded.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/saved.h"
#include "platform/start/recording.h"
#include "tests/support/files.h"

namespace {

// What the code under test wrote on standard error meanwhile.
class StandardError {
public:
    StandardError() { testing::internal::CaptureStderr(); }
    std::string Take() { return testing::internal::GetCapturedStderr(); }
};

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class SavedTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = dir_.path() + "/saves/deeper";
        SetSaveFolder(folder_.c_str());
    }
    void TearDown() override { SetSaveFolder(nullptr); }
    TestDir dir_;
    std::string folder_;
};

TEST_F(SavedTest, WrittenFilesReadBackAndReplaceTheOld) {
    std::string contents;
    {
        StandardError err;
        EXPECT_FALSE(ReadSavedFile("best.txt", &contents)) << "nothing saved yet";
        EXPECT_EQ(err.Take(), "") << "a first run's missing file is no trouble";
    }
    ASSERT_TRUE(WriteSavedFile("best.txt", std::string("120\n"))) << "the folder is made as needed";
    ASSERT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_EQ(contents, "120\n");
    std::string binary("\0\1\2\xff", 4);
    ASSERT_TRUE(WriteSavedFile("best.txt", binary));
    ASSERT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_EQ(contents, binary);
    ASSERT_TRUE(WriteSavedFile("empty", std::string()));
    EXPECT_TRUE(ReadSavedFile("empty", &contents));
    EXPECT_EQ(contents, "");
    // Nothing is left aside.
    EXPECT_FALSE(FileExists(folder_ + "/.best.txt.new"));
}

TEST_F(SavedTest, NamesOutsideTheFolderAndOversizedFilesAreRefused) {
    ASSERT_TRUE(WriteSavedFile("keep", std::string("old")));
    for (const char* name : {"", ".", "..", "../escape", "a/b", "/etc/passwd", "line\nbreak"}) {
        StandardError err;
        EXPECT_FALSE(WriteSavedFile(name, std::string("x"))) << name;
        std::string line = err.Take();
        EXPECT_EQ(Lines(line), 1) << name << ": " << line;
        std::string contents;
        EXPECT_FALSE(ReadSavedFile(name, &contents)) << name;
    }
    EXPECT_FALSE(FileExists(dir_.path() + "/saves/escape"));
    StandardError err;
    EXPECT_FALSE(WriteSavedFile("keep", std::string(kMaxSavedFileSize + 1, 'x')));
    EXPECT_NE(err.Take().find("keep: not saved"), std::string::npos);
    std::string contents;
    ASSERT_TRUE(ReadSavedFile("keep", &contents));
    EXPECT_EQ(contents, "old");
    EXPECT_TRUE(WriteSavedFile("keep", std::string(kMaxSavedFileSize, 'x'))) << "exactly the limit is taken";

    // A file grown past the limit by hand is not read, and says so.
    WriteFile(folder_ + "/big", std::string(kMaxSavedFileSize + 1, 'y'));
    StandardError readErr;
    EXPECT_FALSE(ReadSavedFile("big", &contents));
    EXPECT_EQ(contents, "");
    EXPECT_EQ(Lines(readErr.Take()), 1);
}

TEST_F(SavedTest, NoFolderSaysSoAndTheGameGoesOn) {
    SetSaveFolder(nullptr);
    StandardError err;
    EXPECT_FALSE(WriteSavedFile("best.txt", std::string("1")));
    std::string line = err.Take();
    EXPECT_EQ(Lines(line), 1);
    EXPECT_NE(line.find("best.txt: not saved"), std::string::npos) << line;
    // A folder that cannot be made (a file stands in its way).
    WriteFile(dir_.path() + "/blocked", std::string("a file"));
    SetSaveFolder((dir_.path() + "/blocked/saves").c_str());
    StandardError again;
    EXPECT_FALSE(WriteSavedFile("best.txt", std::string("1")));
    EXPECT_EQ(Lines(again.Take()), 1);
}

// A writer killed over and over, at moments spread across its writes: each time the file holds one
// whole version, never a mix or a part.
TEST_F(SavedTest, AWriteKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    const size_t size = kMaxSavedFileSize;
    ASSERT_TRUE(WriteSavedFile("game", std::string(size, 'a')));
    for (int round = 0; round < 30; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                WriteSavedFile("game", std::string(size, (char)('a' + i % 2 + (round % 3) * 2)));
        }
        usleep(200 + round * 300);
        kill(child, SIGKILL);
        int status;
        waitpid(child, &status, 0);
        std::string contents;
        ASSERT_TRUE(ReadSavedFile("game", &contents)) << "round " << round;
        ASSERT_EQ(contents.size(), size) << "round " << round;
        EXPECT_EQ(contents.find_first_not_of(contents[0]), std::string::npos)
            << "round " << round << ": a mix";
    }
    // The next write replaces whatever a killed one left aside.
    ASSERT_TRUE(WriteSavedFile("game", std::string("after")));
    EXPECT_FALSE(FileExists(folder_ + "/.game.new"));
}

// Runs check in a child with a private mount of one page of tmpfs at folder: 0 when it held, 77
// when no such mount can be made here.
int WithTmpfs(const std::string& folder, const std::function<bool()>& check) {
    pid_t child = fork();
    if (child == 0) {
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
            WriteFile("/proc/self/setgroups", std::string("deny"));
            WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") != 0) _exit(77);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

TEST_F(SavedTest, AFullDiskLeavesTheOldFileAndSaysOneLine) {
    ASSERT_EQ(mkdir((dir_.path() + "/saves").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    int status = WithTmpfs(folder_, [] {
        if (!WriteSavedFile("best.txt", std::string("old"))) return false;
        testing::internal::CaptureStderr();
        // The new version cannot fit beside the old on one page: nothing of it may land.
        bool written = WriteSavedFile("best.txt", std::string(8192, 'n'));
        std::string line = testing::internal::GetCapturedStderr();
        std::string contents;
        bool read = ReadSavedFile("best.txt", &contents);
        std::fprintf(stdout, "%s", line.c_str());
        return !written && Lines(line) == 1 && line.find("No space left on device") != std::string::npos &&
               read && contents == "old" && !FileExists(std::string(SaveFolder()) + "/.best.txt.new");
    });
    if (status == 77) GTEST_SKIP() << "no tmpfs can be mounted here (needs mount rights or user namespaces)";
    EXPECT_EQ(status, 0);
}

TEST_F(SavedTest, AReadOnlyFolderLeavesTheOldFileAndSaysOneLine) {
    ASSERT_EQ(mkdir((dir_.path() + "/saves").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0);
    int status = WithTmpfs(folder_, [this] {
        if (!WriteSavedFile("best.txt", std::string("old"))) return false;
        if (mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(77);
        testing::internal::CaptureStderr();
        bool written = WriteSavedFile("best.txt", std::string("new"));
        std::string line = testing::internal::GetCapturedStderr();
        std::string contents;
        bool read = ReadSavedFile("best.txt", &contents);
        std::fprintf(stdout, "%s", line.c_str());
        return !written && Lines(line) == 1 && line.find("Read-only file system") != std::string::npos &&
               read && contents == "old";
    });
    if (status == 77) GTEST_SKIP() << "no tmpfs can be mounted here (needs mount rights or user namespaces)";
    EXPECT_EQ(status, 0);
}

// A recorded run's saved reads are kept whole in the recording: its replay reads them back though
// the disk now holds something else, or nothing, and writes nothing of its own.
TEST_F(SavedTest, AReplayReadsWhatTheRecordedRunRead) {
    ASSERT_TRUE(WriteSavedFile("best.txt", std::string("41\n")));
    std::string error, contents;
    ASSERT_TRUE(ReplayStartRecording("run.rec", "1.0", &error)) << error;
    ASSERT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_FALSE(ReadSavedFile("settings", &contents));
    ASSERT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_EQ(ReplayFinish(0, stdout), 0);

    ASSERT_TRUE(WriteSavedFile("best.txt", std::string("99\n")));
    ASSERT_TRUE(WriteSavedFile("settings", std::string("loud")));
    ASSERT_EQ(ReplayReadFile("run.rec", &error), 0) << error;
    ASSERT_EQ(ReplayStartPlaying(ReplayMode::kTimedemo, "1.0", &error), 0) << error;
    EXPECT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_EQ(contents, "41\n") << "what the recorded run read, not the disk's";
    EXPECT_FALSE(ReadSavedFile("settings", &contents)) << "missing then, so missing now";
    EXPECT_TRUE(ReadSavedFile("best.txt", &contents)) << "the recorded run's second read";
    EXPECT_EQ(contents, "41\n");
    EXPECT_FALSE(ReadSavedFile("best.txt", &contents)) << "read once more than the recorded run did";
    EXPECT_FALSE(ReadSavedFile("never", &contents)) << "a file the recorded run never read is missing";
    EXPECT_TRUE(WriteSavedFile("best.txt", std::string("1000\n")));
    ReplayFinish(0, stdout);
    ASSERT_TRUE(ReadSavedFile("best.txt", &contents));
    EXPECT_EQ(contents, "99\n") << "the replay's write went nowhere";
}

}  // namespace
