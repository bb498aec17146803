// regular_file.h -- opening a file that must be a regular file, without ever blocking: opening a
// FIFO waits for its other end, so the file is opened non-blocking and looked at before use. The
// engine's input files and log (common/files.cpp) and the platform's RIFF reader (platform/core/mmio.cpp)
// both open this way. Plain POSIX calls, with nothing of the project and no state: the engine and
// the core may both include it on a POSIX system. Each then names the input file it opened to the
// platform itself (platform/files.h).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

// Opens name with flags (O_NONBLOCK and O_CLOEXEC added) and mode: a descriptor, or -1 when the
// file cannot be opened.
inline int OpenNonBlocking(const char* name, int flags, mode_t mode = 0) {
    return open(name, flags | O_NONBLOCK | O_CLOEXEC, mode);
}

// Takes over fd when it is a regular file: blocking again, as a stream in the fdopen mode given,
// its status in *status. Closes it and gives null otherwise.
inline FILE* RegularStream(int fd, const char* mode, struct stat* status) {
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, status) != 0 || !S_ISREG(status->st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}
