// sdl_box_answer.cpp -- a controller's Back answers a message box as Return does. SDL shows a box
// from a process of its own (forked on X11, a dialog program on Wayland) and waits until that
// process ends, and nothing else of the program runs meanwhile. So while a box is up and a
// controller is plugged in, a thread watches the controllers; Back pressed ends the box's process,
// and the call returns as it does when the box's one button is pressed. The process is held by a
// handle (a pidfd) from when it is found: a number read from /proc could by then name another
// process, once the box has ended and the number been given again.
#include <SDL.h>
#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/hosts/sdl/sdl_internal.h"

namespace {

struct BoxAnswer {
    std::thread watcher;
    std::atomic<bool> stop{false};
    std::atomic<bool> answered{false};
    std::vector<pid_t> before;       // the program's child processes when the box was asked for
    bool heldAtStart = false;        // whether a controller held Back then
    Uint32 answeredAt = 0;           // SDL's tick count just before the controllers said Back
    bool hadBackgroundHint = false;  // the controllers' focus hint as it was before the box
    std::string backgroundHint;
};

BoxAnswer s_box;

// The number of the process a pidfd holds, from the handle's own fdinfo; -1 once the process has
// been reaped (or where the system does not say).
long PidOfHandle(int handle) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fdinfo/%d", handle);
    FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    long pid = -1;
    char line[128];
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "Pid:", 4) == 0) pid = std::strtol(line + 4, nullptr, 10);
    std::fclose(file);
    return pid;
}

// The parent of process pid, from /proc/PID/stat: "pid (command) state ppid ...", where the command
// may hold spaces and parentheses, so the fields are read after its last ')'; -1 when unknown.
long ParentOf(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    char line[512];
    size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    const char* close = std::strrchr(line, ')');
    long parent = -1;
    if (!close || std::sscanf(close + 1, " %*c %ld", &parent) != 1) return -1;
    return parent;
}

// The program's child processes, from each process's parent in /proc.
std::vector<pid_t> ChildProcesses() {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    pid_t self = getpid();
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        if (ParentOf(pid) == self) children.push_back((pid_t)pid);
    }
    closedir(proc);
    return children;
}

// A handle on the process that holds the box: the one child that was not there when it was asked
// for; -1 while there is none yet.
int OpenBoxHandle() {
    for (pid_t child : ChildProcesses()) {
        if (std::find(s_box.before.begin(), s_box.before.end(), child) != s_box.before.end()) continue;
        int handle = OpenChildHandle(child);
        if (handle >= 0) return handle;
    }
    return -1;
}

// Back counts when it goes down while the box is up: one held as the box came (the press that
// asked for the report, say) must be let go first. A press made before the box's process exists
// counts once it does.
void Watch() {
    bool wasDown = s_box.heldAtStart;
    bool pressed = false;
    Uint32 pressedAt = 0;
    int box = -1;
    while (!s_box.stop) {
        Uint32 ticks = SDL_GetTicks();
        bool down = GamepadBackHeld();
        if (down && !wasDown && !pressed) {
            pressed = true;
            pressedAt = ticks;
        }
        wasDown = down;
        if (box < 0) box = OpenBoxHandle();
        if (pressed && box >= 0) {
            if (syscall(SYS_pidfd_send_signal, box, SIGKILL, nullptr, 0) == 0) {
                s_box.answeredAt = pressedAt;
                s_box.answered = true;
                break;
            }
            pressed = false;  // the box's process has ended on its own meanwhile
        }
        SDL_Delay(10);
    }
    if (box >= 0) close(box);
}

}  // namespace

int OpenChildHandle(pid_t pid) {
    int handle = (int)syscall(SYS_pidfd_open, pid, 0);
    if (handle < 0) return -1;
    // The handle holds whichever process had the number when it was opened. It is the child only
    // when that process's parent is this one, read while the handle still names it: once it has
    // been reaped the number is free again, and fdinfo says -1.
    bool child = PidOfHandle(handle) == pid && ParentOf(pid) == getpid() && PidOfHandle(handle) == pid;
    if (child) return handle;
    close(handle);
    return -1;
}

namespace {

// The Back press that answered a box is the box's, not the program's: it would be Escape.
int NotTheAnsweringBack(void* userdata, SDL_Event* event) {
    Uint32 since = *static_cast<Uint32*>(userdata);
    bool back = (event->type == SDL_CONTROLLERBUTTONDOWN || event->type == SDL_CONTROLLERBUTTONUP) &&
                event->cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
    return !(back && SDL_TICKS_PASSED(event->cbutton.timestamp, since));
}

}  // namespace

void StartAnsweringBox() {
    s_box.stop = false;
    s_box.answered = false;
    // A box before the window's first frame: the controllers start now, those plugged in opened.
    FinishStarting();
    if (!GamepadPluggedIn()) return;
    s_box.before = ChildProcesses();
    s_box.heldAtStart = GamepadBackHeld();
    // The box has the focus, and SDL ignores the controllers' presses without it.
    const char* hint = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    s_box.hadBackgroundHint = hint != nullptr;
    s_box.backgroundHint = hint ? hint : "";
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    s_box.watcher = std::thread(Watch);
}

bool StopAnsweringBox() {
    if (!s_box.watcher.joinable()) return false;
    s_box.stop = true;
    s_box.watcher.join();
    if (s_box.hadBackgroundHint)
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, s_box.backgroundHint.c_str());
    else
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    if (!s_box.answered) return false;
    SDL_FilterEvents(NotTheAnsweringBack, &s_box.answeredAt);
    return true;
}
