// files.cpp -- input files and the log, regular files only, checked without blocking
// (posix/regular_file.h).
#include "common/files_internal.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "common/printable.h"

namespace {

char s_logFolder[4096] = "";         // the folder the log goes into; empty for the current folder
char s_logFolderTrouble[1024] = "";  // why that folder cannot be had; empty when it can
bool s_logWanted = true;             // false: there is nowhere to keep the log, and that was said
char s_loadFailure[1024] = "";       // "file: cause" of the last failed load

// The cause of a log folder that cannot be had, noted as a load failure: true when there is one.
bool NoteLogFolderTrouble() {
    if (!s_logFolderTrouble[0]) return false;
    std::snprintf(s_loadFailure, sizeof s_loadFailure, "%s", s_logFolderTrouble);
    return true;
}

}  // namespace

void SetLogFolder(const char* folder, const char* trouble) {
    std::snprintf(s_logFolder, sizeof s_logFolder, "%s", folder ? folder : "");
    std::snprintf(s_logFolderTrouble, sizeof s_logFolderTrouble, "%s", trouble ? trouble : "");
}

void SetLogWanted(bool wanted) {
    s_logWanted = wanted;
}

bool LogWanted() {
    return s_logWanted;
}

const char* LoadFailure() {
    return s_loadFailure;
}

void ClearLoadFailure() {
    s_loadFailure[0] = '\0';
}

void NoteLoadFailure(const char* fileName, const char* format, ...) {
    // The name may come from a file (sounds.txt): it is written escaped, as every such name is.
    int length = std::snprintf(s_loadFailure, sizeof s_loadFailure, "%s: ", PrintableName(fileName).c_str());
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
    if (NoteLogFolderTrouble()) return nullptr;
    FILE* file = name ? std::fopen(name, "wt") : nullptr;
    if (!file) NoteLoadFailure(name, "cannot be written (%s)", std::strerror(errno));
    return file;
}

#else

#include "platform/platform.h"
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
        int error = errno;
        if (error == ENOENT) PlatformInputFileOpened(name, -1);
        NoteWhyNotOpened(name, error, status, false, true);
        return nullptr;
    }
    FILE* file = RegularStream(fd, mode, &status);
    if (!file) {
        NoteWhyNotOpened(name, errno, status, true, true);
    } else if (!PlatformInputFileOpened(name, fileno(file))) {
        std::fclose(file);
        NoteWhyNotOpened(name, ENOENT, status, false, true);
        return nullptr;
    }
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
    if (NoteLogFolderTrouble()) return nullptr;
    // Truncated only once it is known to be a regular file of its own name, and its only name.
    int fd = OpenNonBlocking(name, O_WRONLY | O_CREAT | O_NOFOLLOW, 0666);
    struct stat status = {};
    if (fd < 0) {
        int error = errno;
        // O_NOFOLLOW's ELOOP for the file itself; a loop among the folders above it is theirs.
        struct stat link;
        if (error == ELOOP && lstat(name, &link) == 0 && S_ISLNK(link.st_mode))
            NoteLoadFailure(name, "a symbolic link, which is left alone");
        else if (error == ELOOP)
            NoteLoadFailure(s_logFolder[0] ? s_logFolder : name, "a folder of the path loops (%s)",
                            std::strerror(error));
        else
            NoteWhyNotOpened(name, error, status, false, false);
        return nullptr;
    }
    FILE* file = RegularStream(fd, "w", &status);
    if (!file) {
        NoteWhyNotOpened(name, errno, status, true, false);
        return nullptr;
    }
    // Emptying a file of more than one name would empty it under the others too.
    if (status.st_nlink > 1) {
        NoteLoadFailure(name, "a file of %lu names (hard links), which is left alone",
                        (unsigned long)status.st_nlink);
        std::fclose(file);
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
