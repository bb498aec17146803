// sdl_command_line_test.cpp -- the demo's command line as a user meets it: the built program run
// with each argument, its exit status and what it printed where. None of these may open a window
// or need a display.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/replay_format.h"
#include "tests/support/files.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the demo (or the program given) with arguments and no display, in a fresh directory so that
// nothing it writes stays, after a shell command that prepares it, and through the command given
// before it, when one is.
Outcome RunDemo(const std::string& arguments, const std::string& before = "true",
                const std::string& through = "", const std::string& program = SEAGAME_BUILD_DIR "/demo") {
    TestDir dir;
    std::string command = before + " && " + through +
                          " env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + program + "' " +
                          arguments + " >out.txt 2>err.txt </dev/null";
    int status = std::system(command.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = ReadFile("out.txt");
    outcome.err = ReadFile("err.txt");
    return outcome;
}

TEST(SdlCommandLine, HelpVersionAndUnknownArgumentsAreAnsweredBeforeAnythingStarts) {
    struct Case {
        const char* arguments;
        int status;
        const char* outHas;  // standard output holds this ("" for nothing at all)
        const char* errHas;  // standard error holds this ("" for nothing at all)
    } cases[] = {
        {"--help", 0, "Alt+Enter", ""},
        {"-h", 0, "SEAGAME_REFRESH", ""},
        {"--version", 0, "Sea Scroll 1.", ""},
        {"--fullscreen", 2, "", "unknown argument '--fullscreen'; try 'sea-scroll --help'\n"},
        {"sea.bmp", 2, "", "unknown argument 'sea.bmp'"},
        {"--help --bogus", 2, "", "unknown argument '--bogus'"},
        {"--help --version", 2, "", "unknown argument '--version'"},
        // Control and non-UTF-8 bytes are written escaped, never to the terminal as they are.
        {"\"$(printf '\\033[2J\\377x')\"", 2, "", "unknown argument '\\x1b[2J\\xffx'; try"},
    };
    for (const Case& c : cases) {
        Outcome got = RunDemo(c.arguments);
        EXPECT_EQ(got.status, c.status) << c.arguments << "\n" << got.err;
        if (*c.outHas)
            EXPECT_NE(got.out.find(c.outHas), std::string::npos) << c.arguments << " printed:\n" << got.out;
        else
            EXPECT_EQ(got.out, "") << c.arguments;
        if (*c.errHas) {
            EXPECT_NE(got.err.find(c.errHas), std::string::npos) << c.arguments << " said:\n" << got.err;
            EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << c.arguments << ": one line\n" << got.err;
        } else {
            EXPECT_EQ(got.err, "") << c.arguments;
        }
    }
}

TEST(SdlCommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* argument : {"--help", "--version"}) {
        TestDir dir;
        std::string command =
            "'" SEAGAME_BUILD_DIR "/demo' " + std::string(argument) + " >/dev/full 2>err.txt";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << argument << ": status " << status;
        EXPECT_EQ(ReadFile("err.txt"), "sea-scroll: could not write to standard output\n") << argument;
    }
}

TEST(SdlCommandLine, HelpNamesTheKeysFilesAndEnvironment) {
    Outcome got = RunDemo("--help");
    for (const char* needed : {"F1",
                               "F5",
                               "F4",
                               "Escape",
                               "F12",
                               "arrow keys",
                               "Alt+Enter",
                               "ship.bmp",
                               "sea.bmp",
                               "sounds.txt",
                               "debug.txt",
                               "SEAGAME_WINDOWED",
                               "SEAGAME_REFRESH",
                               "SEAGAME_SCALE",
                               "SDL_VIDEODRIVER",
                               "D-pad",
                               "left stick",
                               "Start",
                               "Back",
                               "--record FILE",
                               "--play FILE",
                               "--timedemo FILE",
                               "To report a fault"}) {
        EXPECT_NE(got.out.find(needed), std::string::npos) << "--help does not mention " << needed;
    }
}

// A user with no home at all (no HOME, no XDG_STATE_HOME, no entry in the password database):
// --help says that there is no debug.txt rather than naming a folder for it.
TEST(SdlCommandLine, HelpSaysWhenThereIsNoHomeForDebugTxt) {
    if (geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0)
        GTEST_SKIP() << "needs root and setpriv, to run as a user without an entry";
    // That user may not reach into the build's folder (a checkout under /root, say): the program is
    // copied into the test's own folder, opened to every user.
    Outcome got =
        RunDemo("--help", "chmod 755 . && cp '" SEAGAME_BUILD_DIR "/demo' demo && chmod 755 demo",
                "setpriv --reuid=54321 --regid=54321 --clear-groups env -i PATH=/usr/bin:/bin", "./demo");
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_NE(got.out.find("writes no debug.txt: there is no home folder to keep it in"), std::string::npos)
        << got.out;
}

// A recording to make or play that cannot be had is said in one line before anything starts.
TEST(SdlCommandLine, RecordingsThatCannotBeHadAreRefusedInOneLine) {
    struct Case {
        const char* arguments;
        const char* before;  // a shell command run first, in the same folder
        int status;
        const char* err;  // the one line on standard error
    } cases[] = {
        {"--play", "true", 2, "sea-scroll: --play needs a file; try 'sea-scroll --help'\n"},
        {"--timedemo=", "true", 2, "sea-scroll: --timedemo needs a file; try 'sea-scroll --help'\n"},
        {"--record a.rec --play b.rec", "true", 2,
         "sea-scroll: --record, --play and --timedemo go one at a time; try 'sea-scroll --help'\n"},
        {"--play missing.rec", "true", 2, "sea-scroll: missing.rec: No such file or directory\n"},
        {"--timedemo cut.rec", "printf 'SEAREC\\r\\n\\1' >cut.rec", 2,
         "sea-scroll: cut.rec: cut short inside its header\n"},
        {"--play .", "true", 2, "sea-scroll: .: not a plain file\n"},
        {"--record no/such/folder/run.rec", "true", 1,
         "sea-scroll: cannot record into no/such/folder/run.rec: No such file or directory\n"},
        // Bytes of the name that would move the terminal's cursor are written escaped.
        {"--record \"$(printf 'no/\\033[2J.rec')\"", "true", 1,
         "sea-scroll: cannot record into no/\\x1b[2J.rec: No such file or directory\n"},
        // A device is no file to record into, and said so, not with a cause left over from elsewhere.
        {"--record /dev/null", "true", 2,
         "sea-scroll: cannot record into /dev/null: not a plain file, and left as it is\n"},
        {"--gif run.gif", "true", 2,
         "sea-scroll: --gif goes with --play or --timedemo; try 'sea-scroll --help'\n"},
        {"--play a.rec --gif", "true", 2, "sea-scroll: --gif needs a file; try 'sea-scroll --help'\n"},
        {"--gif=a.gif --timedemo a.rec --gif b.gif", "true", 2,
         "sea-scroll: --gif goes once; try 'sea-scroll --help'\n"},
        {"--timedemo cut.rec --gif run.gif", "printf 'SEAREC\\r\\n\\1' >cut.rec", 2,
         "sea-scroll: cut.rec: cut short inside its header\n"},
        {"--timedemo s.rec --gif no/such/folder/run.gif",
         "cp '" SEAGAME_SOURCE_DIR "/tests/recordings/session.rec' s.rec", 1,
         "sea-scroll: cannot write no/such/folder/run.gif: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        Outcome got = RunDemo(c.arguments, c.before);
        EXPECT_EQ(got.status, c.status) << c.arguments << "\n" << got.err;
        EXPECT_EQ(got.err, c.err) << c.arguments;
        EXPECT_EQ(got.out, "") << c.arguments;
    }
}

// The version a recording claims comes from the file: its bytes reach the terminal escaped, and
// a newline in it cannot forge a second line.
TEST(SdlCommandLine, ARecordingsVersionIsWrittenEscaped) {
    std::vector<uint8_t> bytes = RecordingHeader("\033[2J0.1\nsea-scroll: forged", 1);
    AppendEnd(bytes, RecordingEnd::kEnded, 0, 0, 0);
    std::string make = "printf '";
    char octal[8];
    for (uint8_t b : bytes) {
        std::snprintf(octal, sizeof octal, "\\%03o", b);
        make += octal;
    }
    make += "' >v.rec";
    Outcome got = RunDemo("--play v.rec", make);
    EXPECT_EQ(got.status, 2) << got.err;
    EXPECT_EQ(
        got.err.rfind(
            "sea-scroll: v.rec: recorded by Sea Scroll \\x1b[2J0.1\\x0asea-scroll: forged; this is ", 0),
        0u)
        << got.err;
    EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line:\n" << got.err;
}

// --record never destroys a file: not the game's data, which the run then reads, nor its log, nor
// any file that is not a recording. Each is refused in one line before the window opens, with
// status 2, and the folder is left byte for byte as it was.
TEST(SdlCommandLine, ARecordingNeverDestroysAFile) {
    const std::string game = SEAGAME_BUILD_DIR "/game";
    struct Case {
        const char* name;    // --record's file, in a folder that holds the game's files
        const char* before;  // a shell command run first, in that folder
        const char* says;    // after "sea-scroll: cannot record into NAME: "
    } cases[] = {
        {"sea.bmp", "true", "it is not a recording, and is left as it is"},
        {"sounds.txt", "true", "it is not a recording, and is left as it is"},
        {"splash.wav", "true", "it is not a recording, and is left as it is"},
        {"notes.txt", "echo mine >notes.txt", "it is not a recording, and is left as it is"},
        {"link.rec", "echo mine >notes.txt && ln -s notes.txt link.rec",
         "it is not a recording, and is left as it is"},
        {"debug.txt", "echo 'an old run' >debug.txt", "it is not a recording, and is left as it is"},
        {"debug.txt", ": >debug.txt", "it is not a recording, and is left as it is"},
        // Not there yet, yet the run would empty it (the log beside the data) or read it.
        {"debug.txt", "true", "it is the game's log, which the run empties at its start"},
        {"ship.bmp", "rm ship.bmp", "it is the game's ship.bmp, which the run reads"},
    };
    // What the folder holds, each file's bytes with it (run in the folder).
    const std::string snapshot = "(ls -lA --time-style=+; cat ./*)";
    for (const Case& c : cases) {
        TestDir dir;
        std::string setup = "mkdir game && cp '" + game + "'/*.bmp '" + game + "'/*.wav '" + game +
                            "'/sounds.txt game && cd game && " + c.before + " && " + snapshot +
                            " >../before.txt";
        ASSERT_EQ(std::system(setup.c_str()), 0) << c.name;
        std::string command =
            "cd game && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" SEAGAME_BUILD_DIR
            "/demo' --record " +
            std::string(c.name) + " >../out.txt 2>../err.txt </dev/null; echo $? >../status.txt; " +
            snapshot + " >../after.txt";
        std::system(command.c_str());
        EXPECT_EQ(ReadFile("status.txt"), "2\n") << c.name << " after " << c.before;
        EXPECT_EQ(ReadFile("err.txt"),
                  std::string("sea-scroll: cannot record into ") + c.name + ": " + c.says + "\n")
            << c.before;
        EXPECT_EQ(ReadFile("out.txt"), "") << c.name;
        EXPECT_TRUE(ReadFile("after.txt") == ReadFile("before.txt"))
            << c.name << " after " << c.before << ": the folder changed";
    }
}

TEST(SdlCommandLine, WithoutADisplayTheProgramRefusesInOneLine) {
    Outcome got = RunDemo("");
    EXPECT_NE(got.status, 0);
    EXPECT_EQ(got.err.rfind("sea-scroll: no display: ", 0), 0u) << got.err;
    EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << "one line:\n" << got.err;
    EXPECT_EQ(got.out, "");
}

}  // namespace
