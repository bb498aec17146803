// win32_change.cpp -- change notifications on a folder, over inotify: a file written and closed, or
// moved into the folder (how editors save, writing aside and renaming over), signals the handle.
// Where the machine has no inotify (the browser's file system) no handle can be had. A run that is
// recorded or replayed has none either: what it reads must come only through the seam.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/start/recording.h"
#include "platform/win32.h"

namespace {

struct ChangeWatch {
    int fd = -1;
    bool signalled = false;
};

std::vector<std::unique_ptr<ChangeWatch>> s_watches;

ChangeWatch* Find(HANDLE handle) {
    for (auto& watch : s_watches)
        if (reinterpret_cast<HANDLE>(watch.get()) == handle) return watch.get();
    return nullptr;
}

// Takes every event waiting; true when any came.
bool Drain(ChangeWatch& watch) {
    alignas(inotify_event) char buffer[4096];
    bool any = false;
    for (;;) {
        ssize_t n = read(watch.fd, buffer, sizeof buffer);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return any;
    }
}

}  // namespace

HANDLE FindFirstChangeNotificationA(LPCSTR pathName, BOOL watchSubtree, DWORD notifyFilter) {
    (void)watchSubtree;  // the folder itself only: games keep their files in one
    if (!pathName || ReplayCurrentMode() != ReplayMode::kOff) return INVALID_HANDLE_VALUE;
    uint32_t mask = 0;
    if (notifyFilter & FILE_NOTIFY_CHANGE_LAST_WRITE) mask |= IN_CLOSE_WRITE;
    if (notifyFilter & FILE_NOTIFY_CHANGE_FILE_NAME)
        mask |= IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
    if (!mask) return INVALID_HANDLE_VALUE;
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (inotify_add_watch(fd, pathName, mask) < 0) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    auto watch = std::make_unique<ChangeWatch>();
    watch->fd = fd;
    s_watches.push_back(std::move(watch));
    return reinterpret_cast<HANDLE>(s_watches.back().get());
}

BOOL FindNextChangeNotification(HANDLE changeHandle) {
    ChangeWatch* watch = Find(changeHandle);
    if (!watch) return FALSE;
    Drain(*watch);
    watch->signalled = false;
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE changeHandle) {
    for (auto it = s_watches.begin(); it != s_watches.end(); ++it)
        if (reinterpret_cast<HANDLE>(it->get()) == changeHandle) {
            close((*it)->fd);
            s_watches.erase(it);
            return TRUE;
        }
    return FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    ChangeWatch* watch = Find(handle);
    if (!watch) return WAIT_FAILED;
    if (watch->signalled) return WAIT_OBJECT_0;
    pollfd ready = {watch->fd, POLLIN, 0};
    int timeout = milliseconds > 0x7FFFFFFFu ? -1 : (int)milliseconds;
    int n;
    do {
        n = poll(&ready, 1, timeout);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return WAIT_FAILED;
    if (n > 0 && Drain(*watch)) watch->signalled = true;
    return watch->signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
