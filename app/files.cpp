// files.cpp -- input files and the log, regular files only, checked without blocking
// (posix/regular_file.h).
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

#include "posix/regular_file.h"

FILE* OpenInputFile(const char* name, const char* mode) {
    if (!name) return nullptr;
    int fd = OpenNonBlocking(name, O_RDONLY);
    struct stat status;
    return fd < 0 ? nullptr : RegularStream(fd, mode, &status);
}

FILE* OpenLogFile(const char* name) {
    if (!name) return nullptr;
    char path[sizeof s_logFolder + 256];
    if (s_logFolder[0] && std::strlen(name) < 256) {
        std::snprintf(path, sizeof path, "%s/%s", s_logFolder, name);
        name = path;
    }
    // Truncated only once it is known to be a regular file of its own name.
    int fd = OpenNonBlocking(name, O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
    if (fd < 0) return nullptr;
    struct stat status;
    FILE* file = RegularStream(fd, "w", &status);
    if (file && ftruncate(fileno(file), 0) != 0) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#endif
