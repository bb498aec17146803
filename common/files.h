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
// The folder OpenLogFile writes in, chosen by the program before the engine starts; null or empty:
// the current folder. trouble, when given, is why that folder cannot be had ("FOLDER: the log's
// folder cannot be made (Read-only file system)"): OpenLogFile then fails with it as its cause.
void SetLogFolder(const char* folder, const char* trouble = nullptr);
// Whether the program keeps a log at all (by default it does): false when the program found
// nowhere to keep one and has said so; the game then runs without it, and shows no box for it.
void SetLogWanted(bool wanted);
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
