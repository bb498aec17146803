// folders_test.cpp -- where the program reads its files and writes debug.txt, chosen as the SDL
// host's main() chooses before the engine starts, then the whole program run on the test host
// from there: one case per choice, each with the folder it read from and where debug.txt went.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "entry/sdl/folders.h"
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

// A data folder that cannot be entered is refused with the reason, before anything starts.
TEST(DataFolder, OneThatCannotBeEnteredIsRefusedWithTheReason) {
    TestDir dir;
    FolderChoice choice =
        ChooseFolders((dir.path() + "/nowhere").c_str(), dir.path() + "/sea-scroll", kInstalled);
    std::string error;
    EXPECT_FALSE(EnterFolders(choice, &error));
    EXPECT_EQ(error, dir.path() + "/nowhere: No such file or directory");
}

// A program with files of its own (a game of examples/, its files beside it) names one of them:
// its folder is found from anywhere, a folder of the demo's files is not taken for it, and the
// demo's list comes back with a count of 0.
TEST(DataFolder, AProgramWithItsOwnFilesFindsItsFolderAndNotTheDemos) {
    TestDir dir;
    Machine m{dir.path()};
    fs::create_directories(m.Path("flotsam"));
    WriteFile(m.Path("flotsam/sky.bmp"), std::string("BM"));
    CopyGame(m.Path("demo-files"));
    fs::create_directories(m.Path("empty"));
    const char* const own[] = {"sky.bmp"};
    struct Case {
        const char* from;
        bool ownFiles;
        DataSource source;
        const char* data;
    } cases[] = {
        {"empty", true, DataSource::kInstalled, "flotsam"},
        {"demo-files", true, DataSource::kInstalled, "flotsam"},
        {"flotsam", true, DataSource::kCurrent, "flotsam"},
        {"demo-files", false, DataSource::kCurrent, "demo-files"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(m.Path(c.from).c_str()), 0);
        SetGameFiles(own, c.ownFiles ? 1 : 0);
        FolderChoice choice = ChooseFolders(nullptr, m.Path("flotsam/flotsam"), ".");
        EXPECT_EQ(choice.source, c.source) << c.from << (c.ownFiles ? ", its own files" : ", the demo's");
        EXPECT_EQ(choice.data, fs::canonical(m.Path(c.data)).string()) << c.from;
    }
    SetGameFiles(nullptr, 0);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace
