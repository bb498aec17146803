// replay_format.h -- the recording file (docs/recording.md): what a run read through the seam, as
// records appended to a buffer, and the whole file read back into lists, checked in every count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t kRecordingFormat = 1;
constexpr size_t kRecordingHeaderMagic = 8;
constexpr size_t kMaxRecordingFile = 16u << 20;    // no run writes more; a larger file is refused unread
constexpr size_t kMaxRecordingBlock = 256u << 10;  // the writer flushes long before this
constexpr size_t kRecordingEndSize = 1 + 1 + 4 * 3 + 4;
// About ten hours of passes at the pacer's 60 a second, beyond the five hours of play that the
// largest file holds: a recorder stops there, and a reader takes no more, so that no file can
// claim a replay of days.
constexpr uint32_t kMaxRecordedLooks = 1u << 21;
constexpr uint32_t kMaxBoxDispatches = 10000;
constexpr size_t kMaxVersionLength = 63;
constexpr size_t kMaxFileNameLength = 255;
constexpr uint64_t kMaxDataFileSize = 256u << 20;
constexpr uint32_t kMaxRowStride = 64;
constexpr size_t kMaxSavedNameLength = 128;
constexpr uint64_t kMaxSavedFileBytes = 64u << 10;  // the largest saved file a program reads

// Why the recording ends where it does.
enum class RecordingEnd : uint8_t {
    kEnded = 0,       // the program ended
    kDiskFull = 1,    // a write failed (the disk filled): the run went on unrecorded
    kUnfinished = 2,  // the program stopped without ending the recording (it was killed)
};

// The kinds of record in a block.
enum class RecordKind : uint8_t {
    kClock = 1,     // a timeGetTime reading
    kKey = 2,       // a key the host delivered
    kClose = 3,     // the host's close
    kFocus = 4,     // HostHasFocus's answer changed
    kShown = 5,     // HostWindowShown's answer changed
    kScreen = 6,    // HostScreenSize's answer changed
    kBox = 7,       // a message box's answer
    kAudio = 8,     // HostOpenAudio's answer
    kFile = 9,      // a data file the program read
    kFrame = 10,    // a presented frame's checksum
    kMissing = 11,  // a data file the program asked for that was not there
    kSound = 12,    // a sound buffer's status (playing, looping) changed
    kMouse = 13,    // the mouse as the host delivered it
    kText = 14,     // typed text as the host delivered it
    kSaved = 15,    // a saved file the program read, whole, or that it found missing
};

// Key bits.
constexpr uint8_t kKeyDown = 1, kKeyAlt = 2, kKeyRepeat = 4;

// The most bytes of typed text one record holds; longer text is split between code points.
constexpr size_t kMaxRecordedText = 255;

struct RecordedInput {
    uint32_t look;  // the look at the messages before whose check it is posted
    bool close;
    uint8_t key;
    uint8_t bits;
    bool mouse = false;  // a mouse event: action, x, y, held, wheel as PlatformPostMouse takes them
    uint8_t action = 0;
    uint8_t held = 0;
    int16_t x = 0, y = 0, wheel = 0;
    std::string text;  // not empty: typed text (UTF-8)
};
// An answer that changed: from the call numbered `call` of its kind (0 the first) on.
struct RecordedAnswer {
    uint32_t call;
    uint32_t value;
    uint32_t second;  // the screen's height
};
// A box is recorded when it returns, so a box shown from another's loop comes before it in the
// file; its number in the order the boxes were shown puts it back in place.
struct RecordedBox {
    uint32_t order;
    uint32_t answer;
    uint32_t dispatches;  // the box's looks at the waiting messages
    uint64_t text;        // the checksum of its title and text
};
struct RecordedAudio {
    bool present;
    uint32_t rate;
};
struct RecordedFile {
    std::string name;
    uint64_t size;
    uint64_t checksum;
};
struct RecordedSaved {
    std::string name;
    bool found;
    std::string contents;
};
struct RecordedFrame {
    uint32_t index;  // frames presented before it
    uint64_t checksum;
};

struct Recording {
    std::string version;
    // Each frame's checksum takes every rowStride-th row, from row (frame index % rowStride) on.
    uint32_t rowStride = 1;
    std::vector<uint32_t> clock;
    std::vector<RecordedInput> input;
    std::vector<RecordedAnswer> focus, shown, screen;
    std::vector<RecordedBox> boxes;  // in the order they were shown
    std::vector<RecordedAudio> audio;
    std::vector<RecordedFile> files;
    std::vector<std::string> missing;   // data files asked for and not there
    std::vector<RecordedAnswer> sound;  // the sound buffers' status, by GetStatus call
    std::vector<RecordedSaved> saved;   // in the order they were read
    std::vector<RecordedFrame> frames;
    RecordingEnd end = RecordingEnd::kEnded;
    uint32_t looks = 0;       // looks at the messages made in the recorded part of the run
    uint32_t frameCount = 0;  // frames presented in it
};

// Appending records: each a kind and its fields as little-endian base-128 numbers.
void PutVarint(std::vector<uint8_t>& out, uint64_t value);
void PutFixed64(std::vector<uint8_t>& out, uint64_t value);
void PutFixed32(std::vector<uint8_t>& out, uint32_t value);

// The file's header; a block around a payload of records; the end.
std::vector<uint8_t> RecordingHeader(const char* version, uint32_t rowStride);
void AppendBlock(std::vector<uint8_t>& out, const uint8_t* payload, size_t size);
void AppendEnd(std::vector<uint8_t>& out, RecordingEnd end, uint32_t looks, uint32_t frames,
               uint32_t readings);

// Whether the bytes begin as a recording does (its first bytes, whatever follows).
bool StartsAsRecording(const uint8_t* bytes, size_t size);

// Reads a whole file. False with a one-line reason (no file name, no full stop) when it is not a
// well-formed recording of this format; the version and data files are the caller's to compare.
bool ParseRecording(const uint8_t* bytes, size_t size, Recording* recording, std::string* error);
