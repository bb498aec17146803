// files.h -- the files the program reads, as the platform is told of them: each input file is
// named to the platform while it is open, so that a recorded run notes it (its name, size and
// checksum) and a replay holds it to the recording. Not a Win32 call: the engine makes it where it
// opens its input files on a POSIX system.
#pragma once

#include <cstddef>

// name was opened for reading as fd, a regular file; the call is made while it is open. fd is -1
// when there was no file of that name. False when the file must not be read: it is the recording
// the run is writing (recorded into a name the game reads), which the platform has then given up;
// the caller closes it and goes on as if there were no such file.
bool PlatformInputFileOpened(const char* name, int fd);

// The program's saved files (a best score, settings): each read is told to the platform, which a
// recorded run keeps whole; while a recording plays back, the platform answers each read in place
// of the disk and holds every write, so the player's own files stay as they were.
// name was read: found, and its size bytes at data (none when not found).
void PlatformSavedFileRead(const char* name, bool found, const char* data, size_t size);
// While a recording plays back: true, with what the recorded run read as name (*data stays valid
// until the next call); false otherwise, when the disk is read.
bool PlatformReplaySavedFile(const char* name, bool* found, const char** data, size_t* size);
// Whether writes of saved files are held (a replay is playing): they then go nowhere.
bool PlatformSavedFilesHeld();
// name was written whole into folder: the host keeps whatever storage stands behind the folder in
// step (the page's, in a browser).
void PlatformSavedFileWritten(const char* folder, const char* name);
