// save_folder.cpp -- the save folder of a program on the SDL host, from its name.
#include "entry/sdl/save_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::string ChooseSaveFolder(const char* name) {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return std::string(data) + "/" + name;
    const char* home = std::getenv("HOME");
    std::string folder;
    if (home && home[0] == '/') {
        folder = home;
    } else if (const struct passwd* entry = getpwuid(getuid())) {
        if (entry->pw_dir && entry->pw_dir[0] == '/') folder = entry->pw_dir;
    }
    if (folder.empty()) return "";
    return folder + "/.local/share/" + name;
}
