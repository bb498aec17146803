// saved_files.h -- who is told of the program's saved files (common/saved.h), and who may answer
// for them: the platform core while a run is recorded or played back, so that a saved file read
// in a recorded run reads the same in its replay, and a page's start, which keeps the page's
// storage in step with each write. Plain C++ with nothing of the project, so that the engine and
// the core may both include it.
#pragma once

#include <string>

struct SavedFileHooks {
    // A saved file was read: found, and what it held (empty when not found). Null for nobody.
    void (*read)(const char* name, bool found, const std::string& contents) = nullptr;
    // In place of the disk: true when it answered, with found and contents; the disk is then not
    // read. Null for nobody.
    bool (*answer)(const char* name, bool* found, std::string* contents) = nullptr;
    // Whether writes go nowhere (a replay must leave the player's own saved files alone).
    bool (*writesHeld)() = nullptr;
    // A saved file was written whole into folder. Null for nobody.
    void (*written)(const char* folder, const char* name) = nullptr;
};

inline SavedFileHooks& SavedFileObservers() {
    static SavedFileHooks hooks;
    return hooks;
}
