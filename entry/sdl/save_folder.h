// save_folder.h -- where a program on this host keeps its saved files: a folder named after it
// under the user's data folder.
#pragma once

#include <string>

// $XDG_DATA_HOME/NAME, or ~/.local/share/NAME (the home from HOME, else the password database); a
// relative XDG_DATA_HOME or HOME is ignored, as the desktop's base directory rules say. Empty
// when there is no home at all: the game then saves nothing, and says so when it tries.
std::string ChooseSaveFolder(const char* name);
