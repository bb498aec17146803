// saved.h -- small files a game keeps between runs (a best score, settings, a saved game), in a
// save folder of its own that the program's start chooses. A file is written whole or not at all
// (written aside, flushed, renamed over the old one), and read back bounded in size. While a run
// is recorded or played back, what each read gives is recorded and replayed (platform/files.h).
#pragma once

#include <cstddef>
#include <string>

// The largest saved file, in bytes: a larger one is neither written nor read.
constexpr size_t kMaxSavedFileSize = 64 << 10;

// The folder saved files go in, made on the first write; null or empty: the game saves nothing,
// and each write says so. A Windows program whose start chose none saves in %APPDATA%\NAME, NAME
// being the program's name (common/record.h).
void SetSaveFolder(const char* folder);
const char* SaveFolder();

// Writes size bytes as the saved file name (a plain name: no folder, not "." or ".."), replacing
// the old file in one step, so that a crash or a full disk leaves the old file or the new one,
// never a mix. False when it cannot be written, with one line on standard error saying so
// ("NAME: best.txt: not saved in FOLDER (No space left on device); the game goes on"); the
// old file stays as it was.
bool WriteSavedFile(const char* name, const void* data, size_t size);
bool WriteSavedFile(const char* name, const std::string& contents);
// Reads the saved file name whole into contents. False when there is none (quietly: a first run
// has none), and when it cannot be read or is larger than kMaxSavedFileSize, with one line.
bool ReadSavedFile(const char* name, std::string* contents);
