// recording.h -- recording a run and playing it back, for a program's start and the tests. While
// recording, the core writes every answer that crosses the seam (the messages the host delivers,
// the clock's readings, the boxes' answers, the focus, the window's state, the sound device, the
// data files read and a checksum of every frame) into a file; while playing, it gives those
// answers in place of the host's and holds each frame against its checksum. docs/recording.md
// describes the file. The core implements these (platform/core/replay_*.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

enum class ReplayMode {
    kOff,
    kRecord,
    kPlay,      // at the pace the host keeps, showing what was shown and playing what was heard
    kTimedemo,  // as fast as the machine goes: no rest between frames, no sound device
};

// Status of a recording refused: damaged, cut short, from another version or other data files.
constexpr int kReplayRefused = 2;

// Starts recording into path: 0 to go on, else the status with a one-line reason in *error that
// names the file as shown (path, escaped for a terminal by the caller). A file at path that is
// not a recording is refused and left as it is, as is one that another run is recording into
// (kReplayRefused); a file that cannot be written gives 1. The recording is made beside path and
// takes its place once it is a whole recording, so an old recording is replaced only by a whole
// new one. version is the program's, written into the file.
int ReplayStartRecordingAs(const char* path, const char* shown, const char* version, std::string* error);
// The same, showing path as it is: true when recording.
bool ReplayStartRecording(const char* path, const char* version, std::string* error);
// Once the start is in the data folder: when the recording is one of the files named (the data
// files the run reads, its log), so that the run would read or empty it, the recording is ended
// and its file removed, and kReplayRefused returned with that name in *error. 0 otherwise.
int ReplayKeepApartFrom(const char* const* names, size_t count, std::string* error);

// Reads a recording whole (path, or size bytes at bytes), before anything starts: 0 to go on, or
// kReplayRefused with a one-line reason in *error. Playing then begins with ReplayStartPlaying,
// once the current folder is the program's data folder: it refuses a recording made by another
// version or with other data files than those there, in the same way.
int ReplayReadFile(const char* path, std::string* error);
int ReplayReadBytes(const uint8_t* bytes, size_t size, std::string* error);
int ReplayStartPlaying(ReplayMode mode, const char* version, std::string* error);

// After the program's WinMain returned status: ends the recording, or says in one line on out how
// the replay went (every frame matched, or which first differed and what was being replayed
// then; a timedemo's rate before it). Returns the exit status: the program's own when recording,
// 0 when every frame matched, 1 when one did not.
int ReplayFinish(int status, FILE* out);

// The mode the core runs in.
ReplayMode ReplayCurrentMode();
