// folders.cpp -- choosing the data folder and the log folder from the command line, the
// environment, the current folder and the program's own place.
#include "entry/sdl/folders.h"

#if !defined(_WIN32)

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/files_internal.h"
#include "common/printable.h"
#include "common/record.h"

namespace {

// Any one of the program's files (its record's) makes a folder the program's: the others then
// show their own boxes if missing.
bool HoldsGameFiles(const std::string& folder) {
    for (const char* const* file = g_program.files; file && *file; file++) {
        const char* name = *file;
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

// The home folder the password database gives the user, when that folder exists: a system
// account's "home" is often a folder that is not there (/nonexistent), which is no home to make.
std::string PasswordHome() {
    const struct passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_dir || entry->pw_dir[0] != '/') return "";
    struct stat st;
    if (stat(entry->pw_dir, &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return entry->pw_dir;
}

// $XDG_STATE_HOME/NAME, or ~/.local/state/NAME (NAME: the program's), the home folder from HOME or else the
// password database; a relative XDG_STATE_HOME or HOME is ignored, as the desktop's base directory
// rules say. Empty when there is no home at all.
std::string StateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/" + g_program.name;
    const char* home = std::getenv("HOME");
    std::string folder = home && home[0] == '/' ? std::string(home) : PasswordHome();
    if (folder.empty()) return "";
    return folder + "/.local/state/" + g_program.name;
}

}  // namespace

std::string PicturesFolder(const std::string& game) {
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    if (pictures && pictures[0] == '/') return std::string(pictures) + "/" + game;
    const char* home = std::getenv("HOME");
    std::string folder = home && home[0] == '/' ? std::string(home) : PasswordHome();
    if (folder.empty()) return "";
    return folder + "/Pictures/" + game;
}

namespace {

// mkdir -p, the folders made private to the user as the base directory rules ask. On failure, the
// folder that could not be had and why, in *trouble: the first of the path that fails, so that a
// file in place of a folder, or a link that loops, is named itself.
bool MakeFolders(const std::string& path, std::string* trouble) {
    struct stat st;
    int error = 0;
    std::string parent = FolderOf(path);
    if (stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = ENOTDIR;
    } else if (errno != ENOENT) {
        error = errno;
        bool parentIsAFolder = stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (parent != path && !parentIsAFolder && !MakeFolders(parent, trouble)) return false;
    } else {
        if (parent != path && !MakeFolders(parent, trouble)) return false;
        if (mkdir(path.c_str(), 0700) == 0) return true;
        error = errno;
        // Made meanwhile by another: fine when it is a folder.
        if (error == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
        if (error == EEXIST) error = ENOTDIR;
    }
    // The path comes from XDG_STATE_HOME or HOME: written escaped, as every outside name is.
    *trouble =
        PrintableName(path.c_str()) + ": the log's folder cannot be made (" + std::strerror(error) + ")";
    return false;
}

}  // namespace

const char kNoLogFolder[] =
    "debug.txt: there is no home folder to keep it in (neither HOME nor XDG_STATE_HOME names one, nor "
    "does the password database)";

static std::string GameFileNames() {
    std::string names;
    for (const char* const* file = g_program.files; file && *file; file++)
        names += (names.empty() ? "" : ", ") + std::string(*file);
    return names;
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
    } else if (HoldsGameFiles(programFolder)) {
        choice.data = programFolder;
        choice.source = DataSource::kProgramFolder;
    } else if (HoldsGameFiles(programFolder + "/game")) {
        choice.data = programFolder + "/game";
        choice.source = DataSource::kBuildTree;
    }
    // The data folder as a full path, so that --help can name it and the log rule can compare it.
    if (choice.data.empty()) choice.data = ".";
    char resolved[PATH_MAX];
    if (realpath(choice.data.c_str(), resolved)) choice.data = resolved;
    bool current = SameFolder(choice.data, ".");
    if (!(current && access(".", W_OK) == 0)) {
        choice.log = StateFolder();
        choice.withoutLog = choice.log.empty();
    }
    return choice;
}

bool EnterFolders(const FolderChoice& choice, std::string* error) {
    if (chdir(choice.data.c_str()) != 0) {
        if (error) *error = choice.data + ": " + std::strerror(errno);
        return false;
    }
    // A folder named by the user that holds none of the game's files is a wrong name, not a game
    // to run with three boxes and a black sea.
    bool named = choice.source == DataSource::kOption || choice.source == DataSource::kVariable;
    if (named && !HoldsGameFiles("")) {
        if (error) *error = choice.data + ": none of the game's files (" + GameFileNames() + ") are there";
        return false;
    }
    // Without a home the log cannot be opened, and the log's own box says so, as for any other
    // cause: the folder's trouble is the cause its line gives.
    if (choice.withoutLog) {
        SetLogFolder(nullptr, kNoLogFolder);
    } else if (!choice.log.empty()) {
        std::string trouble;
        MakeFolders(choice.log, &trouble);
        SetLogFolder(choice.log.c_str(), trouble.empty() ? nullptr : trouble.c_str());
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
        case DataSource::kProgramFolder:
            return "the program's own folder";
        case DataSource::kBuildTree:
            return "the build tree's game folder";
        case DataSource::kNone:
            break;
    }
    return "none found: the current folder";
}

#endif
