// settings_file.h -- where a program keeps its player's settings between runs.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/NAME/settings.txt, else ~/.config/NAME/settings.txt (a relative XDG_CONFIG_HOME
// or HOME is ignored, as the desktop's base directory rules say); empty with no home at all.
std::string SettingsFile(const char* programName);
