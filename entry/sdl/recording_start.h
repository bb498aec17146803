// recording_start.h -- the start's steps for a recording or a replay: each says its one line on
// standard error when it refuses, with the names escaped for the terminal, and gives the status.
#pragma once

#include <string>

#include "entry/sdl/folders.h"

// Starts recording into path: 0 to go on, else the exit status after its line (2: path holds
// what is not a recording, or another run records into it; 1: it cannot be written).
int StartRecordingInto(const char* path);
// Once in the data folder: refuses (2, with its line) a recording that is one of the game's files
// or its log, which the run would read or empty; its file is removed. 0 otherwise.
int KeepRecordingApart(const FolderChoice& folders, const char* path);
// The line for a recording that cannot be played: "NAME: FILE: why".
void SayReplayRefused(const char* path, const std::string& why);

// A timedemo's figure is the last line on standard output: what the replayed run prints there
// itself is held back meanwhile, and then said as the replay's own lines, before ReplayFinish.
void HoldRunOutput();
void SayHeldRunOutput();
