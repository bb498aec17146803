// files.h -- opening the program's input files and its log. Only regular files are taken: a FIFO,
// a device or a directory in place of one counts as missing, and finding that out never blocks.
#pragma once

#include <cstdio>

// Opens an input file for reading with the fopen mode given ("r" or "rb"); null when it cannot be
// opened or is not a regular file.
FILE* OpenInputFile(const char* name, const char* mode);
// Creates or truncates the log for writing as text, in the log folder; null when it cannot be
// opened, is not a regular file, or is a symbolic link or has other names (hard links), whose
// content is then left as it was.
FILE* OpenLogFile(const char* name);
bool LogWanted();

// Why the last load failed, as "ship.bmp: not an 8-bit picture (24 bits per pixel)", kept beside
// the loaders' results for the program's line on standard error (common/report.h); empty when the
// last load succeeded. The opens above note their own causes: missing, not a regular file, or
// unreadable with the system's reason.
const char* LoadFailure();
void ClearLoadFailure();
void NoteLoadFailure(const char* fileName, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// Notes why name cannot be opened as an input file, for a reader that opens files its own way.
void NoteOpenFailure(const char* name);
