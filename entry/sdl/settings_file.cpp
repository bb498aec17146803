// settings_file.cpp -- the settings file's place, from the desktop's base directories.
#include "entry/sdl/settings_file.h"

#include <cstdlib>

std::string SettingsFile(const char* programName) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return "";
        folder = std::string(home) + "/.config";
    }
    return folder + "/" + programName + "/settings.txt";
}
