// replay_shared.h -- what the recording and replay files of the core offer each other: the
// recorder that writes the file, the player that answers from one, and the counts of the run so
// far that both index their records by.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/replay_format.h"
#include "platform/core/seam.h"
#include "platform/start/recording.h"

// Where the run is in its own sequence of calls.
struct ReplayCounts {
    uint32_t looks = 0;     // looks at the messages begun
    uint32_t readings = 0;  // timeGetTime readings
    uint32_t frames = 0;    // frames presented
    uint32_t focusCalls = 0, shownCalls = 0, screenCalls = 0, soundCalls = 0;
    bool inLook = false;  // between a look's start and its last look at the queue
};
extern ReplayCounts g_replayCounts;

// Each frame's checksum takes every 8th row, a different eighth each frame: anything drawn taller
// than 8 rows is in every frame's sum, every row is in one frame of 8, and the sum costs an eighth
// of a whole frame's (make bench: recording_bench).
constexpr uint32_t kFrameRowStride = 8;

// The file a recording goes into (replay_target.cpp). Refusals give kReplayRefused, a file that
// cannot be written 1, each with its line in *error.
// 0 when path may take a recording: nothing is there, or a recording.
int CheckRecordingTarget(const char* path, const char* shown, std::string* error);
// A new file of the run's own beside path, locked: its descriptor, its name in *made; or -1.
int MakeRecordingBeside(const char* path, const char* shown, std::string* made, std::string* error);
// Puts the file made in path's place, unless path now holds what is not a recording or a run is
// recording into it: 0 when it is there.
int PutRecordingInPlace(const std::string& made, const char* path, const char* shown, std::string* error);

// The recorder (replay_record.cpp). shown is path as a line may show it.
int RecorderOpen(const char* path, const char* shown, const char* version, std::string* error);
// Whether the recording is the file at path (followed); false when path is not there.
bool RecorderIsFile(const char* path);
// Ends the recording and removes the file it made: the run is not to be recorded after all.
void RecorderDiscard();
// Whether fd, open for reading, is the recording being written; and its name as lines show it.
bool RecorderIsOpenFile(int fd);
const char* RecorderShownName();
bool RecorderActive();
void RecordClock(uint32_t reading);
void RecordInput(uint32_t look, bool close, int key, uint8_t bits);
void RecordMouse(uint32_t look, int action, int x, int y, unsigned held, int wheel);
// length: 1 to kMaxRecordedText bytes.
void RecordText(uint32_t look, const char* utf8, size_t length);
void RecordAnswer(RecordKind kind, uint32_t call, uint32_t value, uint32_t second);
void RecordBox(uint32_t order, int answer, uint32_t dispatches, uint64_t text);
void RecordAudio(bool present, int rate);
void RecordFile(const char* name, uint64_t size, uint64_t checksum);
void RecordMissing(const char* name);
void RecordSaved(const char* name, bool found, const std::string& contents);
void RecordFrame(uint32_t index, uint64_t checksum);
// Writes what is waiting when enough has gathered (force: now); the run goes on if it fails.
void RecorderFlush(bool force);
// Writes the rest and the end; false when the disk filled (already said).
void RecorderClose();

// The checksum of a file the program opened: false when it cannot be read whole.
bool ChecksumOfOpenFile(int fd, uint64_t* size, uint64_t* checksum);

// The player (replay_play.cpp): a recording read whole, answering in the order it was made.
int PlayerRead(const uint8_t* bytes, size_t size, std::string* error);
// Refuses a recording of another version or data files other than the current folder's.
int PlayerCheck(const char* version, std::string* error);
uint32_t PlayerReading();
uint32_t PlayerLastReading();
// The input recorded for this look, for the loop to post; past the recording's end, the window's
// close, and the quit a bounded number of looks later.
LookDue PlayerLook(uint32_t look);
// The answer recorded for this call of its kind; false when none was ever recorded.
bool PlayerAnswer(RecordKind kind, uint32_t call, uint32_t* value, uint32_t* second);
// A box's recorded answer, and how many looks at the messages it made meanwhile.
int PlayerBox(uint64_t text, uint32_t* dispatches);
bool PlayerAudio(int* rate);
void PlayerFile(const char* name, uint64_t size, uint64_t checksum);
void PlayerMissing(const char* name);
// The next saved file of that name the recording read, in place of the disk's: what it held, or
// that it was missing; missing too when the recording holds no further read of it.
bool PlayerSaved(const char* name, bool* found, std::string* contents);
void PlayerFrame(uint32_t index, uint64_t checksum);
// The row stride of the recording being played.
uint32_t PlayerRowStride();
// The host's own close came while playing: the replay stops there.
void PlayerInterrupted();
// The line saying how the replay went, and the status: 0 when every frame matched.
int PlayerVerdict(std::string* line);
