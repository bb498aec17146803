// files.cpp -- input files and the log, regular files only, checked without blocking: opening a
// FIFO waits for its other end, so the file is opened non-blocking and looked at before use.
#include "app/files.h"

#include <cstring>

namespace {

char s_logFolder[4096] = "";  // the folder the log goes into; empty for the current folder

}  // namespace

void SetLogFolder(const char* folder) {
    std::snprintf(s_logFolder, sizeof s_logFolder, "%s", folder ? folder : "");
}

#if defined(_WIN32)

// The file systems there hold no FIFOs or devices under ordinary names.
FILE* OpenInputFile(const char* name, const char* mode) {
    return name ? std::fopen(name, mode) : nullptr;
}

FILE* OpenLogFile(const char* name) {
    return name ? std::fopen(name, "wt") : nullptr;
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes over fd when it is a regular file: blocking again, as a stream in mode. Closes it otherwise.
FILE* RegularStream(int fd, const char* mode) {
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (!file) close(fd);
    return file;
}

}  // namespace

FILE* OpenInputFile(const char* name, const char* mode) {
    if (!name) return nullptr;
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd < 0 ? nullptr : RegularStream(fd, mode);
}

FILE* OpenLogFile(const char* name) {
    if (!name) return nullptr;
    char path[sizeof s_logFolder + 256];
    if (s_logFolder[0] && std::strlen(name) < 256) {
        std::snprintf(path, sizeof path, "%s/%s", s_logFolder, name);
        name = path;
    }
    // Truncated only once it is known to be a regular file of its own name.
    int fd = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* file = RegularStream(fd, "w");
    if (file && ftruncate(fileno(file), 0) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#endif
