// saved.cpp -- saved files: each write goes to a file beside the old one, is flushed to the disk,
// then renamed over it (one step on every file system the program runs on), and the folder is
// flushed too; reads take regular files only, up to kMaxSavedFileSize bytes.
#include "common/saved.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/files.h"
#include "common/record.h"
#include "common/report.h"

#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "posix/regular_file.h"
#endif

namespace {

std::string s_folder;
bool s_folderChosen = false;  // the program's start chose the folder (or chose none)

const char kGoesOn[] = "the game goes on";

// A name of one file inside the folder: anything else could write outside it.
bool PlainName(const char* name) {
    if (!name || !name[0] || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    if (std::strlen(name) > 128) return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || (unsigned char)*p < 0x20) return false;
    return true;
}

#if defined(_WIN32)
// Where a Windows program keeps its saved files when its start chose no folder: %APPDATA%\NAME,
// NAME being the program's name. Empty without APPDATA.
std::string DefaultFolder() {
    const char* appData = std::getenv("APPDATA");
    if (!appData || !appData[0] || !g_program.name || !g_program.name[0]) return "";
    return std::string(appData) + "\\" + g_program.name;
}
#else
// Elsewhere the program's start always chooses.
std::string DefaultFolder() {
    return "";
}
#endif

// The folder in use: the start's choice, else the platform's default, found once.
const std::string& Folder() {
    if (!s_folderChosen) {
        s_folder = DefaultFolder();
        s_folderChosen = true;
    }
    return s_folder;
}

// Says why name was not saved, in one line, and gives false.
bool NotSaved(const char* name, const char* why) {
    NoteLoadFailure(name, "not saved in %s (%s)", s_folder.empty() ? "no save folder" : s_folder.c_str(),
                    why);
    WriteLoadFailureLine(kGoesOn);
    return false;
}

#if defined(_WIN32)

bool MakeFolders(const std::string& folder) {
    for (size_t at = folder.find_first_of("/\\", 1); at != std::string::npos;
         at = folder.find_first_of("/\\", at + 1))
        _mkdir(folder.substr(0, at).c_str());
    return _mkdir(folder.c_str()) == 0 || errno == EEXIST;
}

// The new file, written and flushed to the disk, then moved over the old one.
int WriteAside(const std::string& path, const std::string& aside, const void* data, size_t size) {
    FILE* file = std::fopen(aside.c_str(), "wb");
    if (!file) return errno;
    bool written =
        std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
    int error = errno;
    if (std::fclose(file) != 0 && written) written = false, error = errno;
    if (written &&
        MoveFileExA(aside.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    if (written) error = EACCES;
    std::remove(aside.c_str());
    return error ? error : EIO;
}

#else

bool MakeFolders(const std::string& folder) {
    for (size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1))
        mkdir(folder.substr(0, at).c_str(), 0755);
    return mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST;
}

int WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        ssize_t done = write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return done < 0 ? errno : EIO;
        data += done;
        size -= (size_t)done;
    }
    return 0;
}

// The new file, written and flushed to the disk, then renamed over the old one, and the rename
// flushed with the folder. A file left aside by a run that died meanwhile is replaced.
int WriteAside(const std::string& path, const std::string& aside, const void* data, size_t size) {
    unlink(aside.c_str());
    int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errno;
    int error = WriteAll(fd, static_cast<const unsigned char*>(data), size);
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(aside.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        unlink(aside.c_str());
        return error;
    }
    int folder = open(s_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return 0;
}

#endif

// Opens a saved file for reading, regular files only. Not through OpenInputFile: a saved file is
// no data file of the game, and the recording keeps it whole rather than by its checksum. Null
// with *missing set when there is none.
FILE* OpenSaved(const std::string& path, bool* missing, int* error) {
#if defined(_WIN32)
    FILE* file = std::fopen(path.c_str(), "rb");
#else
    int fd = OpenNonBlocking(path.c_str(), O_RDONLY);
    struct stat status;
    FILE* file = fd < 0 ? nullptr : RegularStream(fd, "rb", &status);
    if (fd >= 0 && !file) errno = EISDIR;
#endif
    *error = file ? 0 : errno;
    *missing = !file && errno == ENOENT;
    return file;
}

// What the platform is told of saved files, and how it may answer for them: a recorded run keeps
// each read, a replay answers them and holds the writes. The Windows build records nothing.
#if defined(_WIN32)
void ToldRead(const char*, bool, const std::string&) {}
bool ReplayedRead(const char*, bool*, std::string*) {
    return false;
}
bool WritesHeld() {
    return false;
}
void ToldWritten(const char*) {}
#else
void ToldRead(const char* name, bool found, const std::string& contents) {
    PlatformSavedFileRead(name, found, contents.data(), contents.size());
}
bool ReplayedRead(const char* name, bool* found, std::string* contents) {
    const char* data = nullptr;
    size_t size = 0;
    if (!PlatformReplaySavedFile(name, found, &data, &size)) return false;
    contents->assign(data ? data : "", *found ? size : 0);
    return true;
}
bool WritesHeld() {
    return PlatformSavedFilesHeld();
}
void ToldWritten(const char* name) {
    PlatformSavedFileWritten(s_folder.c_str(), name);
}
#endif

}  // namespace

void SetSaveFolder(const char* folder) {
    s_folderChosen = true;
    s_folder = folder ? folder : "";
    while (s_folder.size() > 1 && (s_folder.back() == '/' || s_folder.back() == '\\')) s_folder.pop_back();
}

const char* SaveFolder() {
    return Folder().c_str();
}

bool WriteSavedFile(const char* name, const void* data, size_t size) {
    ClearLoadFailure();
    if (!PlainName(name)) return NotSaved(name ? name : "(no name)", "not a plain file name");
    if (size > kMaxSavedFileSize) return NotSaved(name, "larger than a saved file may be");
    if (WritesHeld()) return true;
    if (Folder().empty()) return NotSaved(name, "the program has nowhere to keep saved files");
    if (!MakeFolders(s_folder)) return NotSaved(name, std::strerror(errno));
    std::string path = s_folder + "/" + name;
    std::string aside = s_folder + "/." + name + ".new";
    if (int error = WriteAside(path, aside, data, size)) return NotSaved(name, std::strerror(error));
    ToldWritten(name);
    return true;
}

bool WriteSavedFile(const char* name, const std::string& contents) {
    return WriteSavedFile(name, contents.data(), contents.size());
}

bool ReadSavedFile(const char* name, std::string* contents) {
    contents->clear();
    ClearLoadFailure();
    bool found = false;
    if (ReplayedRead(name ? name : "", &found, contents)) return found;
    if (!PlainName(name) || Folder().empty()) return false;
    std::string path = s_folder + "/" + name;
    bool missing = false;
    int error = 0;
    FILE* file = OpenSaved(path, &missing, &error);
    if (!file) {
        // A first run has no saved file: that is said nowhere. Anything else is a line.
        if (!missing) {
            NoteLoadFailure(path.c_str(), "could not be read (%s)",
                            error == EISDIR ? "not a plain file" : std::strerror(error));
            WriteLoadFailureLine(kGoesOn);
        }
        ToldRead(name, false, std::string());
        return false;
    }
    char block[4096];
    size_t got;
    bool tooLarge = false;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        if (contents->size() + got > kMaxSavedFileSize) {
            tooLarge = true;
            break;
        }
        contents->append(block, got);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (tooLarge || failed) {
        contents->clear();
        NoteLoadFailure(name, tooLarge ? "larger than a saved file may be, not read" : "could not be read");
        WriteLoadFailureLine(kGoesOn);
        ToldRead(name, false, std::string());
        return false;
    }
    ToldRead(name, true, *contents);
    return true;
}
