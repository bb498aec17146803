// replay_target.cpp -- the file a recording goes into. A name that holds anything but a recording
// is refused and left as it is; a new recording is written beside the name, as a file of the
// run's own, and put in the name's place once it is a whole recording, so that an old recording
// is replaced only by a whole new one and a start that fails leaves the name as it was. A lock on
// the file at the name says that a run is recording into it: a second run is refused instead of
// both losing their recordings.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/replay_shared.h"

namespace {

enum class Found { kNothing, kRecording, kSomethingElse, kNotPlain, kUnreadable };

// What is at path now, looked at through fd (opened on it, or -1 when it could not be).
Found WhatIsAt(const char* path, int fd, int openError) {
    if (fd < 0) {
        struct stat link;
        // A symbolic link to nothing is a name in use all the same.
        if (openError == ENOENT) return lstat(path, &link) == 0 ? Found::kNotPlain : Found::kNothing;
        return Found::kUnreadable;
    }
    struct stat status;
    if (fstat(fd, &status) != 0) return Found::kUnreadable;
    if (!S_ISREG(status.st_mode)) return Found::kNotPlain;
    uint8_t head[kRecordingHeaderMagic];
    ssize_t got = pread(fd, head, sizeof head, 0);
    if (got < 0) return Found::kUnreadable;
    return StartsAsRecording(head, (size_t)got) ? Found::kRecording : Found::kSomethingElse;
}

int Refuse(const char* shown, const char* why, std::string* error) {
    *error = std::string("cannot record into ") + shown + ": " + why;
    return kReplayRefused;
}

int Cannot(const char* shown, int cause, std::string* error) {
    *error = std::string("cannot record into ") + shown + ": " + std::strerror(cause);
    return 1;
}

// 0 when what is at path may be replaced by a recording; else the status and the line.
int Refusal(Found found, const char* shown, int openError, std::string* error) {
    switch (found) {
        case Found::kNothing:
        case Found::kRecording:
            return 0;
        case Found::kSomethingElse:
            return Refuse(shown, "it is not a recording, and is left as it is", error);
        case Found::kNotPlain:
            return Refuse(shown, "not a plain file, and left as it is", error);
        case Found::kUnreadable:
            break;
    }
    return Cannot(shown, openError ? openError : EIO, error);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

int CheckRecordingTarget(const char* path, const char* shown, std::string* error) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    int openError = fd < 0 ? errno : 0;
    Found found = WhatIsAt(path, fd, openError);
    if (fd >= 0) close(fd);
    return Refusal(found, shown, openError, error);
}

int MakeRecordingBeside(const char* path, const char* shown, std::string* made, std::string* error) {
    std::string name = path;
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string pattern = folder + "." + base + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0) {
        // The folder's own trouble (it is missing, or not writable) is what the user can mend.
        Cannot(shown, errno, error);
        return -1;
    }
    // A recording is shared as any file the user makes is, not kept private as a scratch file is.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    flock(fd, LOCK_EX | LOCK_NB);
    *made = buffer.data();
    return fd;
}

int PutRecordingInPlace(const std::string& made, const char* path, const char* shown, std::string* error) {
    // Each round looks at what is at the name and takes its place; another run that comes between
    // the look and the taking makes the round start again.
    for (int round = 0; round < 16; round++) {
        int old = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        int openError = old < 0 ? errno : 0;
        Found found = WhatIsAt(path, old, openError);
        if (int refused = Refusal(found, shown, openError, error)) {
            if (old >= 0) close(old);
            return refused;
        }
        if (found == Found::kNothing) {
            // Made under the name only when nothing is there yet, as one step.
            if (link(made.c_str(), path) == 0) return unlink(made.c_str()), 0;
            int cause = errno;
            if (cause == EEXIST) continue;
            // A file system without hard links takes the new file by its name instead.
            if ((cause == EPERM || cause == ENOTSUP || cause == ENOSYS) && rename(made.c_str(), path) == 0)
                return 0;
            return Cannot(shown, cause, error);
        }
        // A recording: replaced unless a run is recording into it now, and only while it is still
        // the file at the name.
        if (flock(old, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(old);
            return Refuse(shown, "another run is recording into it", error);
        }
        struct stat held, now;
        bool same = fstat(old, &held) == 0 && stat(path, &now) == 0 && SameFile(held, now);
        if (!same) {
            close(old);
            continue;
        }
        int renamed = rename(made.c_str(), path);
        int cause = errno;
        close(old);
        return renamed == 0 ? 0 : Cannot(shown, cause, error);
    }
    return Refuse(shown, "another run keeps changing it", error);
}
