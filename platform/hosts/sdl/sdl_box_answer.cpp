// sdl_box_answer.cpp -- a controller's Back answers a message box as Return does. SDL shows a box
// from a process of its own (forked on X11, a dialog program on Wayland) and waits until that
// process ends, and nothing else of the program runs meanwhile. So while a box is up and a
// controller is plugged in, a thread watches the controllers; Back pressed ends the box's process,
// and the call returns as it does when the box's one button is pressed.
#include <SDL.h>
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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
    Uint32 answeredAt = 0;           // SDL's tick count just before the controllers said Back
    bool hadBackgroundHint = false;  // the controllers' focus hint as it was before the box
    std::string backgroundHint;
};

BoxAnswer s_box;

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
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE* file = std::fopen(path, "r");
        if (!file) continue;
        // pid (command) state ppid ...: the command may hold spaces and parentheses, so the
        // fields are read after its last ')'.
        char line[512];
        size_t length = std::fread(line, 1, sizeof line - 1, file);
        std::fclose(file);
        line[length] = '\0';
        const char* close = nullptr;
        for (const char* c = line; *c; c++)
            if (*c == ')') close = c;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %*c %ld", &parent) == 1 && parent == self)
            children.push_back((pid_t)pid);
    }
    closedir(proc);
    return children;
}

// Ends the process that holds the box: the one child that was not there when it was asked for.
bool EndBoxProcess() {
    for (pid_t child : ChildProcesses()) {
        if (std::find(s_box.before.begin(), s_box.before.end(), child) != s_box.before.end()) continue;
        return kill(child, SIGKILL) == 0;
    }
    return false;
}

// Back counts when it goes down while the box is up: one held as the box came (the press that
// asked for the report, say) must be let go first.
void Watch() {
    bool wasDown = GamepadBackHeld();
    while (!s_box.stop) {
        Uint32 ticks = SDL_GetTicks();
        bool down = GamepadBackHeld();
        if (down && !wasDown && EndBoxProcess()) {
            s_box.answeredAt = ticks;
            s_box.answered = true;
            return;
        }
        wasDown = down;
        SDL_Delay(10);
    }
}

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
    if (!GamepadPluggedIn()) return;
    s_box.before = ChildProcesses();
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
