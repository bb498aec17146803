// sdl_exit_test.cpp -- the way out of the SDL host when the display goes away: a child process with
// its window on an X server of its own and a looping sound in the mixer loses the server, with or
// without a box up, and must end with one line on standard error and status 1 (never a crash, a
// hang, nor the audio thread mixing voices that exit has already torn down, which the sanitizer
// build would catch).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosts/host.h"
#include "platform/platform.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "tests/support/files.h"

// The child ends through exit() without SDL_Quit, as a program that loses its display does; the
// D-Bus connection SDL opened is then still held by libdbus, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

// An Xvfb that picks its own display number; stopped (killed) by the test or on destruction.
class OwnXServer {
public:
    OwnXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            // -noreset: no reset, refusing clients, when the last one leaves.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the number and the newline separately: read up to the newline, or it fails to
        // write the second part to a closed pipe.
        std::string number;
        char c = 0;
        while (number.size() < 16 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~OwnXServer() { Kill(); }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The child: a window on the display, a sound looping through the mixer, and events polled until
// the display goes. Writes one byte to ready once all of that runs.
[[noreturn]] void RunUntilTheDisplayGoes(const std::string& display, int ready, bool withBox = false) {
    // As the program's main() does: a write to the display's dead socket must fail with EPIPE for
    // Xlib to see, not end the process before it can say that the display went.
    std::signal(SIGPIPE, SIG_IGN);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    setenv("SEAGAME_WINDOWED", "1", 1);
    // Frames on the window's surface: no process of the GL driver's probe beside the box's own.
    setenv("SEAGAME_RENDER", "software", 1);
    if (!SdlHostStartVideo()) _exit(10);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "ExitTest";
    if (!RegisterClassA(&windowClass)) _exit(11);
    if (!CreateWindowExA(0, "ExitTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr))
        _exit(12);
    LPDIRECTSOUND sound = nullptr;
    if (DirectSoundCreate(nullptr, &sound, nullptr) != DS_OK) _exit(13);
    WAVEFORMATEX format = {WAVE_FORMAT_PCM, 2, 22050, 22050 * 4, 4, 16, 0};
    DSBUFFERDESC desc = {DSBUFFERDESC_SIZE, DSBCAPS_STATIC, 22050 * 4, 0, &format};
    LPDIRECTSOUNDBUFFER buffer = nullptr;
    // Several voices, so that the mixer walks its list for as long as it runs.
    for (int i = 0; i < 8; i++) {
        if (sound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) _exit(14);
        if (buffer->Play(0, 0, DSBPLAY_LOOPING) != DS_OK) _exit(15);
    }
    char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(16);
    // Shown until the display goes: nobody answers it.
    if (withBox) HostMessageBox("Game Failed.", "Couldn't LoadBitmap", 0);
    for (;;) {
        HostPollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The processes whose parent is parent, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (dirent* entry = readdir(proc)) {
        pid_t pid = (pid_t)std::atoi(entry->d_name);
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent &&
            state != 'Z')
            children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// Waits up to seconds for pid to end; its status when it was this process's child to wait for
// (0 when another waited for it), or -1 if it went on.
int WaitFor(pid_t pid, int seconds) {
    int status = 0;
    for (int i = 0; i < seconds * 100; i++) {
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (kill(pid, 0) != 0 && errno == ESRCH) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// The program's lines on standard error: SDL's disk driver announces itself, the rest is ours.
std::string ProgramLines(const std::string& err) {
    std::string lines;
    for (size_t at = 0, end; at < err.size(); at = end + 1) {
        end = err.find('\n', at);
        if (end == std::string::npos) end = err.size();
        std::string line = err.substr(at, end - at);
        if (line.rfind("CRITICAL: ", 0) != 0) lines += line + "\n";
    }
    return lines;
}

// Starts the program in a child on server's display (with a box up, or not) and waits until its
// sounds play; its pid, or -1 with why in *failure.
pid_t StartOnDisplay(const OwnXServer& server, bool withBox, std::string* failure) {
    int fds[2];
    if (pipe(fds) != 0) {
        *failure = "no pipe";
        return -1;
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (!std::freopen("stderr.txt", "w", stderr)) _exit(9);
        RunUntilTheDisplayGoes(server.display(), fds[1], withBox);
    }
    close(fds[1]);
    char byte = 0;
    ssize_t got = child > 0 ? read(fds[0], &byte, 1) : 0;
    close(fds[0]);
    if (got == 1) return child;
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    *failure =
        "the child did not get going: status " + std::to_string(status) + "\n" + ReadFile("stderr.txt");
    return -1;
}

// A program whose display went ends with status 1 and the one line for it, written once.
void ExpectTheLostDisplaysEnd(int round, int status, const std::string& err) {
    ASSERT_TRUE(WIFEXITED(status)) << "round " << round << ": ended by signal " << WTERMSIG(status) << "\n"
                                   << err;
    EXPECT_EQ(WEXITSTATUS(status), 1) << "round " << round << "\n" << err;
    EXPECT_EQ(ProgramLines(err), "sea-scroll: lost the connection to the display\n")
        << "round " << round << "\n"
        << err;
}

TEST(SdlExit, ALostDisplayEndsTheProgramWithOneLineAndStatusOne) {
    TestDir dir;
    for (int round = 0; round < 3; round++) {
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (make test installs it)";
        std::string failure;
        pid_t child = StartOnDisplay(server, false, &failure);
        ASSERT_GT(child, 0) << failure;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Kill();

        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1000 && done == 0; i++) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the program went on for 10 s without its display";
        }
        ExpectTheLostDisplaysEnd(round, status, ReadFile("stderr.txt"));
    }
}

// The same with a box up when the display goes. SDL shows the box from a process of its own,
// forked from the program, which has its own connection to the same display: that process must
// end quietly and at once (nothing of the program's own exit runs there: the audio device it
// would close belongs to the program), and the program, whose box is then gone, ends with its
// one line and status 1. Again and again, since what the forked process inherits varies from run
// to run.
TEST(SdlExit, ALostDisplayWhileABoxIsUpEndsTheProgramAndItsBox) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator is copied into the box's process with its locks as they were:
    // held by another thread at the fork, the box's process waits on one for ever, before it ever
    // looks at the display. The plain build and the window test run these rounds.
    GTEST_SKIP() << "AddressSanitizer's allocator does not survive SDL's fork for the box";
#endif
    TestDir dir;
    // The box's process outlives the program if it hangs: it is then this test's to wait for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (int round = 0; round < 8; round++) {
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start (make test installs it)";
        std::string failure;
        pid_t child = StartOnDisplay(server, true, &failure);
        ASSERT_GT(child, 0) << failure;
        std::vector<pid_t> boxes;
        for (int i = 0; i < 500 && boxes.empty(); i++) {
            boxes = ChildrenOf(child);
            if (boxes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the box is drawn
        server.Kill();

        int status = WaitFor(child, 10);
        std::string err = ReadFile("stderr.txt");
        bool hung = status == -1;
        if (hung) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        for (pid_t box : boxes) {
            if (WaitFor(box, 5) != -1) continue;
            kill(box, SIGKILL);
            waitpid(box, nullptr, 0);
            ADD_FAILURE() << "round " << round << ": the box's process went on without its display";
        }
        ASSERT_FALSE(hung) << "round " << round << ": the program went on for 10 s without its display\n"
                           << err;
        ASSERT_FALSE(boxes.empty()) << "no process of its own showed the box\n" << err;
        // The one line for the display, written once: not again by the box's process. (The box's own
        // line is the program's, written before it calls the box: common/report.h.)
        ExpectTheLostDisplaysEnd(round, status, err);
    }
}

}  // namespace
