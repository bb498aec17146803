// folders.cpp -- choosing the data folder and the log folder from the command line, the
// environment, the current folder and the program's own place.
#include "entry/sdl/folders.h"

#if !defined(_WIN32)

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "app/files.h"

namespace {

// Any one of these makes a folder the game's: the others then show their own boxes if missing.
const char* const kGameFiles[] = {"sounds.txt", "ship.bmp", "sea.bmp"};
// The list looked for: the demo's, or the one a program with files of its own named.
const char* const* s_gameFiles = kGameFiles;
size_t s_gameFileCount = sizeof kGameFiles / sizeof kGameFiles[0];

bool HoldsGameFiles(const std::string& folder) {
    for (size_t i = 0; i < s_gameFileCount; i++) {
        const char* name = s_gameFiles[i];
        struct stat st;
        std::string path = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// $XDG_STATE_HOME/sea-scroll, or ~/.local/state/sea-scroll; a relative XDG_STATE_HOME is ignored,
// as the desktop's base directory rules say.
std::string StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/sea-scroll";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/sea-scroll";
    return "";
}

// mkdir -p, the folders made private to the user as the base directory rules ask.
bool MakeFolders(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = FolderOf(path);
    if (parent != path && !MakeFolders(parent)) return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

void SetGameFiles(const char* const* names, size_t count) {
    s_gameFiles = count ? names : kGameFiles;
    s_gameFileCount = count ? count : sizeof kGameFiles / sizeof kGameFiles[0];
}

FolderChoice ChooseFolders(const char* dataOption, const std::string& programPath,
                           const char* installedFromProgram) {
    FolderChoice choice;
    const char* variable = std::getenv("SEAGAME_DATA");
    std::string programFolder = FolderOf(programPath);
    if (dataOption) {
        choice.data = dataOption;
        choice.source = DataSource::kOption;
    } else if (variable && *variable) {
        choice.data = variable;
        choice.source = DataSource::kVariable;
    } else if (HoldsGameFiles("")) {
        choice.source = DataSource::kCurrent;
    } else if (installedFromProgram && HoldsGameFiles(programFolder + "/" + installedFromProgram)) {
        choice.data = programFolder + "/" + installedFromProgram;
        choice.source = DataSource::kInstalled;
    } else if (HoldsGameFiles(programFolder + "/game")) {
        choice.data = programFolder + "/game";
        choice.source = DataSource::kBuildTree;
    }
    // The data folder as a full path, so that --help can name it and the log rule can compare it.
    if (choice.data.empty()) choice.data = ".";
    char resolved[PATH_MAX];
    if (realpath(choice.data.c_str(), resolved)) choice.data = resolved;
    bool current = SameFolder(choice.data, ".");
    if (!(current && access(".", W_OK) == 0)) choice.log = StateFolder();
    return choice;
}

bool EnterFolders(const FolderChoice& choice, std::string* error) {
    if (chdir(choice.data.c_str()) != 0) {
        if (error) *error = choice.data + ": " + std::strerror(errno);
        return false;
    }
    if (!choice.log.empty()) {
        MakeFolders(choice.log);
        SetLogFolder(choice.log.c_str());
    } else {
        SetLogFolder(nullptr);
    }
    return true;
}

std::string ProgramPath(const char* argv0) {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) return std::string(path, (size_t)length);
    return argv0 ? argv0 : "";
}

const char* DataSourceName(DataSource source) {
    switch (source) {
        case DataSource::kOption:
            return "given by --data";
        case DataSource::kVariable:
            return "given by SEAGAME_DATA";
        case DataSource::kCurrent:
            return "the current folder";
        case DataSource::kInstalled:
            return "the installed data";
        case DataSource::kBuildTree:
            return "the build tree's game folder";
        case DataSource::kNone:
            break;
    }
    return "none found: the current folder";
}

#endif
