// files.cpp -- input files and the log, regular files only, checked without blocking
// (posix/regular_file.h).
#include "app/files.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

char s_logFolder[4096] = "";    // the folder the log goes into; empty for the current folder
char s_loadFailure[1024] = "";  // "file: cause" of the last failed load

}  // namespace

void SetLogFolder(const char* folder) {
    std::snprintf(s_logFolder, sizeof s_logFolder, "%s", folder ? folder : "");
}

const char* LoadFailure() {
    return s_loadFailure;
}

void ClearLoadFailure() {
    s_loadFailure[0] = '\0';
}

void NoteLoadFailure(const char* fileName, const char* format, ...) {
    int length =
        std::snprintf(s_loadFailure, sizeof s_loadFailure, "%s: ", fileName ? fileName : "(no name)");
    if (length < 0 || (size_t)length >= sizeof s_loadFailure) return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(s_loadFailure + length, sizeof s_loadFailure - (size_t)length, format, arguments);
    va_end(arguments);
}

void NoteOpenFailure(const char* name) {
    if (FILE* file = OpenInputFile(name, "rb")) {
        std::fclose(file);
        NoteLoadFailure(name, "could not be opened");
    }
}

#if defined(_WIN32)

// The file systems there hold no FIFOs or devices under ordinary names.
FILE* OpenInputFile(const char* name, const char* mode) {
    ClearLoadFailure();
    FILE* file = name ? std::fopen(name, mode) : nullptr;
    if (!file) NoteLoadFailure(name, errno == ENOENT ? "missing" : "unreadable (%s)", std::strerror(errno));
    return file;
}

FILE* OpenLogFile(const char* name) {
    ClearLoadFailure();
    FILE* file = name ? std::fopen(name, "wt") : nullptr;
    if (!file) NoteLoadFailure(name, "cannot be written (%s)", std::strerror(errno));
    return file;
}

#else

#include "posix/regular_file.h"

namespace {

const char* KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Why an open of name failed: errno from open(), or, when it opened, what the file is instead. A
// file to read that is not there is missing; one to write, whose folder is not there, is not.
void NoteWhyNotOpened(const char* name, int error, const struct stat& status, bool opened, bool reading) {
    if (opened && status.st_mode != 0 && !S_ISREG(status.st_mode))
        NoteLoadFailure(name, "not a regular file (%s)", KindOfFile(status.st_mode));
    else if (error == ENOENT && reading)
        NoteLoadFailure(name, "missing");
    else
        NoteLoadFailure(name, "%s (%s)", reading ? "unreadable" : "cannot be written", std::strerror(error));
}

}  // namespace

FILE* OpenInputFile(const char* name, const char* mode) {
    ClearLoadFailure();
    if (!name) return nullptr;
    int fd = OpenNonBlocking(name, O_RDONLY);
    struct stat status = {};
    if (fd < 0) {
        NoteWhyNotOpened(name, errno, status, false, true);
        return nullptr;
    }
    FILE* file = RegularStream(fd, mode, &status);
    if (!file)
        NoteWhyNotOpened(name, errno, status, true, true);
    else
        NoteInputOpened(name, fileno(file));
    return file;
}

FILE* OpenLogFile(const char* name) {
    if (!name) return nullptr;
    char path[sizeof s_logFolder + 256];
    if (s_logFolder[0] && std::strlen(name) < 256) {
        std::snprintf(path, sizeof path, "%s/%s", s_logFolder, name);
        name = path;
    }
    ClearLoadFailure();
    // Truncated only once it is known to be a regular file of its own name.
    int fd = OpenNonBlocking(name, O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
    struct stat status = {};
    if (fd < 0) {
        if (errno == ELOOP)
            NoteLoadFailure(name, "a symbolic link, which is left alone");
        else
            NoteWhyNotOpened(name, errno, status, false, false);
        return nullptr;
    }
    FILE* file = RegularStream(fd, "w", &status);
    if (!file) {
        NoteWhyNotOpened(name, errno, status, true, false);
        return nullptr;
    }
    if (ftruncate(fileno(file), 0) != 0) {
        NoteLoadFailure(name, "cannot be emptied (%s)", std::strerror(errno));
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#endif
