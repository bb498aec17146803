// folders.h -- where the program reads its files and writes its log, chosen before the engine
// starts. The engine opens its files by their plain names: the chosen data folder becomes the
// current folder, and the log goes to the chosen log folder (see SetLogFolder in common/files.h).
#pragma once

#include <cstddef>
#include <string>

// What the data folder was chosen by, for --help and the tests.
enum class DataSource { kOption, kVariable, kCurrent, kInstalled, kProgramFolder, kBuildTree, kNone };

struct FolderChoice {
    std::string data;         // the folder the game's files are read from, a full path where it exists
    std::string log;          // the folder debug.txt is written in; empty: the current folder
    bool withoutLog = false;  // no folder for debug.txt at all (no home): the log's box, then no log
    DataSource source = DataSource::kNone;
};

// Why the log cannot be opened when there is no folder for it (withoutLog): the cause its box's
// line gives.
extern const char kNoLogFolder[];

// The program's files are its record's (common/record.h): a folder holding any one of them is its
// own. Chooses, in order: the folder given (--data; may be null), SEAGAME_DATA, the current folder
// when it holds the program's files, installedFromProgram (a path relative to the program's own
// folder, PREFIX/share/NAME installed) when it holds them, the program's own folder when it holds
// them, the folder game/ beside the program when it holds them; else the current folder. The log
// goes beside the data when that is the current folder and can be written, otherwise into
// $XDG_STATE_HOME/NAME (~/.local/state/NAME by default, the home from HOME or else the password
// database; NAME the program's); with no home at all, nowhere (withoutLog).
FolderChoice ChooseFolders(const char* dataOption, const std::string& programPath,
                           const char* installedFromProgram);
// Makes the data folder the current folder and the log folder the log's, creating the log folder
// as needed. False, with the reason in error, when the data folder cannot be entered, or when one
// named by --data or SEAGAME_DATA holds none of the game's files; a log folder that cannot be made
// is left to the log's own failure box, which names the folder and the cause.
bool EnterFolders(const FolderChoice& choice, std::string* error);
// The program's own path, as the system knows it; argv0 where it cannot tell.
std::string ProgramPath(const char* argv0);
// A line for --help: what the data folder was chosen by.
const char* DataSourceName(DataSource source);
// Where the screen's pictures go: $XDG_PICTURES_DIR/game, else ~/Pictures/game (a relative
// XDG_PICTURES_DIR or HOME is ignored); empty when there is no home at all.
std::string PicturesFolder(const std::string& game);
