// files_internal.h -- where the log goes, as the program's start chose it before the engine starts.
#pragma once

#include "common/files.h"

// The folder OpenLogFile writes in, chosen by the program before the engine starts; null or empty:
// the current folder. trouble, when given, is why that folder cannot be had ("FOLDER: the log's
// folder cannot be made (Read-only file system)"): OpenLogFile then fails with it as its cause.
void SetLogFolder(const char* folder, const char* trouble = nullptr);
// Whether the program keeps a log at all (by default it does): false when the program found
// nowhere to keep one and has said so; the game then runs without it, and shows no box for it.
void SetLogWanted(bool wanted);
