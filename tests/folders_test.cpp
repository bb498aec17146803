// folders_test.cpp -- where the program reads its files and writes debug.txt, chosen as the SDL
// host's main() chooses before the engine starts, then the whole program run on the test host
// from there: one case per choice, each with the folder it read from and where debug.txt went.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "entry/sdl/folders.h"
#include "entry/sdl/save_folder.h"
#include "tests/support/boxes.h"
#include "tests/support/files.h"
#include "tests/support/run.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInstalled = "../share/sea-scroll";
constexpr uid_t kNobody = 65534;

// The machine a case runs on, under one fresh folder: an installed program and its data, a build
// tree's program and its game/, a data folder to name, a current folder with the game's files, one
// with them that cannot be written, an empty one, and the state folder.
struct Machine {
    std::string root;
    std::string Path(const std::string& rest) const { return root + "/" + rest; }
};

void CopyGame(const std::string& to) {
    fs::create_directories(to);
    // Not the debug.txt that a run of the demo there (./run.sh) leaves.
    for (const auto& entry : fs::directory_iterator(fs::path(SEAGAME_BUILD_DIR) / "game"))
        if (entry.path().filename() != "debug.txt")
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

Machine MakeMachine(const std::string& root, bool installed, bool buildTree) {
    Machine m{root};
    fs::create_directories(m.Path("usr/bin"));
    fs::create_directories(m.Path("build"));
    if (installed) CopyGame(m.Path("usr/share/sea-scroll"));
    if (buildTree) CopyGame(m.Path("build/game"));
    CopyGame(m.Path("data"));
    CopyGame(m.Path("here"));
    CopyGame(m.Path("locked"));
    fs::create_directories(m.Path("empty"));
    fs::create_directories(m.Path("state"));
    fs::create_directories(m.Path("home"));
    // Open to the user the locked case runs as, and the locked folder closed to writing.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        chmod(entry.path().c_str(), entry.is_directory() ? 0777 : 0644);
    chmod(root.c_str(), 0755);
    chmod(m.Path("locked").c_str(), 0555);
    return m;
}

struct Case {
    const char* name;
    const char* current;   // the folder the program starts in, under the machine
    const char* option;    // --data, under the machine (null: none)
    const char* variable;  // SEAGAME_DATA, under the machine (null: unset)
    const char* program;   // the program's path, under the machine
    bool installed, buildTree;
    bool locked;       // run as a user who cannot write the current folder
    const char* data;  // the folder it must read from, under the machine
    DataSource source;
    const char* debugIn;  // where debug.txt must appear, under the machine
};

const Case kCases[] = {
    {"Option", "empty", "data", nullptr, "usr/bin/sea-scroll", true, true, false, "data", DataSource::kOption,
     "state/sea-scroll"},
    {"OptionThatIsTheCurrentFolder", "here", "here", nullptr, "usr/bin/sea-scroll", true, true, false, "here",
     DataSource::kOption, "here"},
    {"OptionBeforeVariable", "empty", "data", "here", "usr/bin/sea-scroll", true, true, false, "data",
     DataSource::kOption, "state/sea-scroll"},
    {"Variable", "empty", nullptr, "data", "usr/bin/sea-scroll", true, true, false, "data",
     DataSource::kVariable, "state/sea-scroll"},
    {"CurrentBeforeInstalled", "here", nullptr, nullptr, "usr/bin/sea-scroll", true, true, false, "here",
     DataSource::kCurrent, "here"},
    {"Installed", "empty", nullptr, nullptr, "usr/bin/sea-scroll", true, false, false, "usr/share/sea-scroll",
     DataSource::kInstalled, "state/sea-scroll"},
    {"BuildTree", "empty", nullptr, nullptr, "build/demo", true, true, false, "build/game",
     DataSource::kBuildTree, "state/sea-scroll"},
    {"NoneFound", "empty", nullptr, nullptr, "usr/bin/sea-scroll", false, false, false, "empty",
     DataSource::kNone, "empty"},
    {"UnwritableCurrentFolder", "locked", nullptr, nullptr, "usr/bin/sea-scroll", true, true, true, "locked",
     DataSource::kCurrent, "state/sea-scroll"},
};

// What the child saw: the folder chosen, by what, and the boxes the run showed.
struct Seen {
    std::string data;
    int source = -1;
    std::string boxes;
    std::string skipped;
};

Seen RunCase(const Machine& m, const Case& c) {
    std::string result = m.Path("result.txt");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::ofstream out(result);
        if (c.locked && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            out << "\n-1\n\ncannot become an unprivileged user\n";
            _exit(0);
        }
        if (chdir(m.Path(c.current).c_str()) != 0) _exit(2);
        setenv("XDG_STATE_HOME", m.Path("state").c_str(), 1);
        if (c.variable)
            setenv("SEAGAME_DATA", m.Path(c.variable).c_str(), 1);
        else
            unsetenv("SEAGAME_DATA");
        std::string option = c.option ? m.Path(c.option) : "";
        FolderChoice choice =
            ChooseFolders(c.option ? option.c_str() : nullptr, m.Path(c.program), kInstalled);
        std::string error;
        if (!EnterFolders(choice, &error)) _exit(3);
        TestSetPassLimit(3);
        RunWinMain();
        std::string boxes;
        for (const std::string& title : BoxTitles()) boxes += title + ";";
        out << choice.data << "\n" << (int)choice.source << "\n" << boxes << "\n\n";
        out.close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Seen seen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << c.name << ": the child ended with " << status;
    std::ifstream in(result);
    std::string source;
    std::getline(in, seen.data);
    std::getline(in, source);
    std::getline(in, seen.boxes);
    std::getline(in, seen.skipped);
    seen.source = source.empty() ? -1 : std::atoi(source.c_str());
    return seen;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FolderChoiceTest : public testing::TestWithParam<Case> {};

TEST_P(FolderChoiceTest, ReadsFromTheChosenFolderAndWritesDebugTxtWhereItShould) {
    const Case& c = GetParam();
    TestDir dir;
    Machine m = MakeMachine(dir.path(), c.installed, c.buildTree);
    Seen seen = RunCase(m, c);
    if (!seen.skipped.empty()) GTEST_SKIP() << seen.skipped;
    EXPECT_EQ(seen.data, m.Path(c.data));
    EXPECT_EQ(seen.source, (int)c.source) << DataSourceName(c.source);
    // A folder with the game's files gives a run without a failure box; none found shows them.
    if (c.source == DataSource::kNone) {
        EXPECT_NE(seen.boxes.find("Couldn't open sound list!"), std::string::npos) << seen.boxes;
    } else {
        EXPECT_EQ(seen.boxes, "") << "the game's files were not all found";
    }
    EXPECT_TRUE(FileExists(m.Path(c.debugIn) + "/debug.txt")) << "debug.txt is not in " << c.debugIn;
    for (const char* other : {"here", "empty", "data", "locked", "state/sea-scroll"}) {
        if (std::string(other) == c.debugIn) continue;
        EXPECT_FALSE(FileExists(m.Path(other) + "/debug.txt")) << "debug.txt also went to " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(EachChoice, FolderChoiceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// Without XDG_STATE_HOME, or with a relative one (which the base directory rules say to ignore),
// the log goes under the home folder; the folders are made as needed.
TEST(StateFolder, DefaultsToTheHomeFoldersLocalState) {
    TestDir dir;
    Machine m = MakeMachine(dir.path(), false, false);
    ASSERT_EQ(chdir(m.Path("empty").c_str()), 0);
    setenv("HOME", m.Path("home").c_str(), 1);
    for (const char* state : {static_cast<const char*>(nullptr), "relative/state"}) {
        if (state)
            setenv("XDG_STATE_HOME", state, 1);
        else
            unsetenv("XDG_STATE_HOME");
        FolderChoice choice = ChooseFolders(m.Path("data").c_str(), m.Path("usr/bin/sea-scroll"), kInstalled);
        EXPECT_EQ(choice.log, m.Path("home/.local/state/sea-scroll")) << (state ? state : "unset");
    }
    std::string error;
    FolderChoice choice = ChooseFolders(m.Path("data").c_str(), m.Path("usr/bin/sea-scroll"), kInstalled);
    ASSERT_TRUE(EnterFolders(choice, &error)) << error;
    EXPECT_TRUE(fs::is_directory(m.Path("home/.local/state/sea-scroll")));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// Without HOME and XDG_STATE_HOME the home folder is the password database's.
TEST(StateFolder, WithoutHomeIsThePasswordDatabasesHome) {
    TestDir dir;
    Machine m = MakeMachine(dir.path(), false, false);
    const struct passwd* entry = getpwuid(getuid());
    struct stat st;
    if (!entry || stat(entry->pw_dir, &st) != 0) GTEST_SKIP() << "this user has no home folder";
    ASSERT_EQ(chdir(m.Path("empty").c_str()), 0);
    unsetenv("XDG_STATE_HOME");
    unsetenv("HOME");
    FolderChoice choice = ChooseFolders(m.Path("data").c_str(), m.Path("usr/bin/sea-scroll"), kInstalled);
    EXPECT_EQ(choice.log, std::string(entry->pw_dir) + "/.local/state/sea-scroll");
    EXPECT_FALSE(choice.withoutLog);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

// A whole run in a child, from the machine's empty folder with its data given by --data and with
// the environment that prepare sets (it may also become another user); gives what it wrote on
// standard error (its own lines, "sea-scroll: ...") and the titles of its boxes, or "SKIP: why"
// when prepare could not do its part.
struct Outcome {
    std::string err;
    std::string boxes;
};

Outcome RunFromEmpty(const Machine& m, const std::function<std::string()>& prepare) {
    std::string err = m.Path("stderr.txt"), boxes = m.Path("boxes.txt");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(m.Path("empty").c_str()) != 0) _exit(2);
        unsetenv("SEAGAME_DATA");
        // Opened before prepare, which may become a user who could not.
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(2);
        std::ofstream out(boxes);
        std::string skip = prepare();
        if (!skip.empty()) {
            std::fprintf(stderr, "SKIP: %s\n", skip.c_str());
            _exit(0);
        }
        std::string data = m.Path("data");
        FolderChoice choice = ChooseFolders(data.c_str(), m.Path("usr/bin/sea-scroll"), kInstalled);
        std::string error;
        if (!EnterFolders(choice, &error)) _exit(3);
        TestSetPassLimit(3);
        RunWinMain();
        for (const std::string& title : BoxTitles()) out << title << ";";
        out.close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    // The program's own lines only: the test host writes its own too.
    std::string lines, line;
    std::ifstream in(err);
    while (std::getline(in, line))
        if (line.rfind("sea-scroll: ", 0) == 0 || line.rfind("SKIP: ", 0) == 0) lines += line + "\n";
    return Outcome{lines, ReadFile(boxes)};
}

// Becomes the user given, which needs root: a reason to skip otherwise.
std::string BecomeUser(uid_t uid) {
    if (geteuid() != 0) return "needs root, to become another user";
    if (setgid(uid) != 0 || setuid(uid) != 0) return "cannot become another user";
    return "";
}

// With no home at all (no HOME, no XDG_STATE_HOME, and a user whom the password database gives no
// home folder, or none that exists), the log cannot be opened: its box shows, its line gives that
// cause, and no debug.txt is written anywhere, not beside the data in particular.
TEST(StateFolder, WithNoHomeAtAllTheLogsBoxShowsAndNoLogIsWritten) {
    struct User {
        const char* name;
        uid_t uid;
    };
    // nobody's home is /nonexistent; the other has no entry at all.
    for (User user : {User{"nobody", kNobody}, User{"a user without an entry", 54321}}) {
        SCOPED_TRACE(user.name);
        if (user.uid != kNobody && getpwuid(user.uid))
            GTEST_SKIP() << "uid " << user.uid << " has an entry here";
        TestDir dir;
        Machine m = MakeMachine(dir.path(), true, false);
        chmod(m.Path("data").c_str(), 0777);
        Outcome run = RunFromEmpty(m, [&] {
            unsetenv("HOME");
            unsetenv("XDG_STATE_HOME");
            return BecomeUser(user.uid);
        });
        if (run.err.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << run.err;
        EXPECT_EQ(run.err, std::string("sea-scroll: Couldn't Open Debug File: ") + kNoLogFolder +
                               "; the game goes on without its log\n");
        EXPECT_EQ(run.boxes, "Couldn't Open Debug File;");
        for (const char* folder : {"data", "empty", "usr/share/sea-scroll", "state"})
            EXPECT_FALSE(FileExists(m.Path(folder) + "/debug.txt")) << "debug.txt went to " << folder;
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
}

// A log folder that cannot be made gets the log's box, and its line names the folder and the real
// cause, whatever the step of the path that failed.
struct Trouble {
    const char* name;
    // Sets XDG_STATE_HOME (in the child) to a folder under the machine that fails so; a reason
    // to skip when this machine cannot show it.
    std::function<std::string(const Machine&)> prepare;
    const char* folder;  // the folder the line must name, under the machine
    const char* cause;
};

void PrintTo(const Trouble& t, std::ostream* os) {
    *os << t.name;
}

std::string StateIn(const Machine& m, const char* folder) {
    setenv("XDG_STATE_HOME", m.Path(folder).c_str(), 1);
    return "";
}

const Trouble kTroubles[] = {
    {"ReadOnlyFileSystem",
     [](const Machine& m) {
         // A read-only file system of the child's own, where the state folder is to be made.
         fs::create_directories(m.Path("readonly"));
         if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount("tmpfs", m.Path("readonly").c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
             return std::string("cannot mount a read-only file system here");
         return StateIn(m, "readonly/state");
     },
     "readonly/state", "Read-only file system"},
    {"FolderThatLoops",
     [](const Machine& m) {
         fs::create_directory_symlink("loop", m.Path("loop"));
         return StateIn(m, "loop/state");
     },
     "loop", "Too many levels of symbolic links"},
    {"FileInPlaceOfAFolder",
     [](const Machine& m) {
         WriteFile(m.Path("plain"), std::string("a file\n"));
         return StateIn(m, "plain/state");
     },
     "plain", "Not a directory"},
    {"FolderNotWritable",
     [](const Machine& m) {
         chmod(m.Path("locked").c_str(), 0555);
         StateIn(m, "locked/state");
         return BecomeUser(kNobody);
     },
     "locked/state", "Permission denied"},
};

class LogFolderTroubleTest : public testing::TestWithParam<Trouble> {};

TEST_P(LogFolderTroubleTest, TheLogsLineNamesTheFolderAndTheCause) {
    const Trouble& t = GetParam();
    TestDir dir;
    Machine m = MakeMachine(dir.path(), false, false);
    Outcome run = RunFromEmpty(m, [&] { return t.prepare(m); });
    if (run.err.rfind("SKIP: ", 0) == 0) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.boxes, "Couldn't Open Debug File;");
    EXPECT_EQ(run.err, "sea-scroll: Couldn't Open Debug File: " + m.Path(t.folder) +
                           ": the log's folder cannot be made (" + t.cause +
                           "); the game goes on without its log\n");
}

INSTANTIATE_TEST_SUITE_P(EachTrouble, LogFolderTroubleTest, testing::ValuesIn(kTroubles),
                         [](const testing::TestParamInfo<Trouble>& info) {
                             return std::string(info.param.name);
                         });

// XDG_STATE_HOME is the user's: a name in it that holds control bytes reaches the log's line
// escaped, so that it cannot forge a line or drive the terminal.
TEST(StateFolder, ALogFolderNamedWithControlBytesIsWrittenEscaped) {
    TestDir dir;
    Machine m = MakeMachine(dir.path(), false, false);
    const std::string name = "plain\x1b]0;owned\x07\nsea-scroll: forged";
    WriteFile(m.Path(name), std::string("a file in place of the folder\n"));
    Outcome run = RunFromEmpty(m, [&] { return StateIn(m, (name + "/state").c_str()); });
    EXPECT_EQ(run.boxes, "Couldn't Open Debug File;");
    EXPECT_EQ(run.err, "sea-scroll: Couldn't Open Debug File: " + m.Path("plain") +
                           "\\x1b]0;owned\\x07\\x0asea-scroll: forged: the log's folder cannot be made "
                           "(Not a directory); the game goes on without its log\n");
}

// A data folder that cannot be entered, or one named that holds none of the game's files, is
// refused with the reason, before anything starts. The same empty folder found by no name is the
// NoneFound case above: the game then runs with its boxes.
TEST(DataFolder, OneThatCannotBeUsedIsRefusedWithTheReason) {
    TestDir dir;
    Machine m = MakeMachine(dir.path(), false, false);
    const std::string kNone = ": none of the game's files (sounds.txt, ship.bmp, sea.bmp) are there";
    struct Case {
        const char* name;
        const char* option;    // --data, under the machine
        const char* variable;  // SEAGAME_DATA, under the machine
        std::string error;
    } cases[] = {
        {"missing", "nowhere", nullptr, m.Path("nowhere") + ": No such file or directory"},
        {"empty by --data", "empty", nullptr, m.Path("empty") + kNone},
        {"empty by SEAGAME_DATA", nullptr, "empty", m.Path("empty") + kNone},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        if (c.variable)
            setenv("SEAGAME_DATA", m.Path(c.variable).c_str(), 1);
        else
            unsetenv("SEAGAME_DATA");
        std::string option = c.option ? m.Path(c.option) : "";
        FolderChoice choice =
            ChooseFolders(c.option ? option.c_str() : nullptr, m.Path("usr/bin/sea-scroll"), kInstalled);
        std::string error;
        EXPECT_FALSE(EnterFolders(choice, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    unsetenv("SEAGAME_DATA");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace

// Saved files go under $XDG_DATA_HOME when it is a full path, else under the home's .local/share,
// in a folder of the program's name.
TEST(SaveFolder, FollowsTheDataHomeOrTheHomeFolder) {
    const struct passwd* entry = getpwuid(getuid());
    std::string passwordHome = entry && entry->pw_dir ? entry->pw_dir : "";
    struct Case {
        const char* data;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/data/home", "/home/a", "/data/home/flotsam"},
        {"relative/data", "/home/a", "/home/a/.local/share/flotsam"},
        {nullptr, "/home/a", "/home/a/.local/share/flotsam"},
        {nullptr, "relative/home", passwordHome.empty() ? "" : passwordHome + "/.local/share/flotsam"},
    };
    for (const Case& c : cases) {
        if (c.data)
            setenv("XDG_DATA_HOME", c.data, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(ChooseSaveFolder("flotsam"), c.folder) << (c.data ? c.data : "unset") << ", " << c.home;
    }
}
