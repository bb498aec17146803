// own_files_test.cpp -- the folders of a program that is not the demo: its record (defined here, in
// place of the demo's) names its files and its name, and the SDL start's choice of folders takes
// both: its installed data is PREFIX/share/NAME, its folder is known by its own files and not by
// the demo's, it finds the files beside it, its log goes into the state folder of its name, and a
// folder given that holds none of its files is refused naming them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/record.h"
#include "entry/sdl/folders.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

namespace {
const char* const kOwnFiles[] = {"sky.bmp", "boat.bmp", nullptr};
}  // namespace

const ProgramRecord g_program = {"sailor", "Sailor", "2.5", nullptr, "", "", kOwnFiles};

namespace {

struct Machine {
    std::string root;
    std::string Path(const std::string& rest) const { return root + "/" + rest; }
};

// The folder a case starts in, the program's place, and what is chosen.
TEST(OwnFiles, TheProgramsRecordChoosesItsDataFolder) {
    TestDir dir;
    Machine m{dir.path()};
    for (const char* folder : {"usr/games", "usr/share/sailor", "usr/share/sea-scroll", "demo-files",
                               "own-files", "empty", "build/sailor", "elsewhere/bin"})
        fs::create_directories(m.Path(folder));
    WriteFile(m.Path("usr/share/sailor/boat.bmp"), std::string("BM"));
    WriteFile(m.Path("own-files/sky.bmp"), std::string("BM"));
    WriteFile(m.Path("build/sailor/sky.bmp"), std::string("BM"));
    for (const char* name : {"sounds.txt", "ship.bmp", "sea.bmp"}) {
        WriteFile(m.Path("demo-files/") + name, std::string("x"));
        WriteFile(m.Path("usr/share/sea-scroll/") + name, std::string("x"));
    }
    struct Case {
        const char* from;
        const char* program;
        DataSource source;
        const char* data;
    } cases[] = {
        {"empty", "usr/games/sailor", DataSource::kInstalled, "usr/share/sailor"},
        {"demo-files", "usr/games/sailor", DataSource::kInstalled, "usr/share/sailor"},
        {"own-files", "usr/games/sailor", DataSource::kCurrent, "own-files"},
        {"empty", "build/sailor/sailor", DataSource::kProgramFolder, "build/sailor"},
        {"demo-files", "elsewhere/bin/sailor", DataSource::kNone, "demo-files"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(m.Path(c.from).c_str()), 0);
        FolderChoice choice = ChooseFolders(nullptr, m.Path(c.program), "../share/sailor");
        EXPECT_EQ(choice.source, c.source) << c.from << ", " << c.program;
        EXPECT_EQ(choice.data, fs::canonical(m.Path(c.data)).string()) << c.from << ", " << c.program;
    }
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST(OwnFiles, TheLogGoesIntoTheStateFolderOfTheProgramsName) {
    TestDir dir;
    Machine m{dir.path()};
    fs::create_directories(m.Path("data"));
    WriteFile(m.Path("data/sky.bmp"), std::string("BM"));
    setenv("XDG_STATE_HOME", m.Path("state").c_str(), 1);
    FolderChoice choice =
        ChooseFolders(m.Path("data").c_str(), m.Path("usr/games/sailor"), "../share/sailor");
    EXPECT_EQ(choice.log, m.Path("state/sailor"));
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", m.Path("home").c_str(), 1);
    choice = ChooseFolders(m.Path("data").c_str(), m.Path("usr/games/sailor"), "../share/sailor");
    EXPECT_EQ(choice.log, m.Path("home/.local/state/sailor"));
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

TEST(OwnFiles, AFolderGivenWithNoneOfItsFilesIsRefusedNamingThem) {
    TestDir dir;
    Machine m{dir.path()};
    fs::create_directories(m.Path("demo-files"));
    WriteFile(m.Path("demo-files/ship.bmp"), std::string("BM"));
    FolderChoice choice =
        ChooseFolders(m.Path("demo-files").c_str(), m.Path("usr/games/sailor"), "../share/sailor");
    std::string error;
    EXPECT_FALSE(EnterFolders(choice, &error));
    EXPECT_EQ(error, fs::canonical(m.Path("demo-files")).string() +
                         ": none of the game's files (sky.bmp, boat.bmp) are there");
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
}

}  // namespace
