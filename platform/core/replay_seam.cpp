// replay_seam.cpp -- the calls the core makes in place of the host's: each asks the host, notes the
// answer while recording, or gives the recorded one while playing; and the start and end of a
// recording or a replay.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/checksum.h"
#include "platform/core/seam.h"
#include "platform/core/replay_shared.h"
#include "platform/files.h"
#include "platform/support/program.h"
#include "posix/regular_file.h"

ReplayCounts g_replayCounts;

namespace {

ReplayMode s_mode = ReplayMode::kOff;
// The recording was given up because the run read it as one of its files: the run ends with 2.
bool s_recordingRefused = false;
bool s_lastFocus = true, s_lastShown = true;  // the answers before the first call
uint32_t s_lastSound = 0;
int s_lastWidth = -1, s_lastHeight = -1;
bool s_hostAudio = false;  // the host's sound device is open
uint32_t s_boxDepth = 0;
uint32_t s_boxLooks = 0;  // looks made by the innermost box's loop so far
uint32_t s_boxesShown = 0;
uint64_t s_paletteChecksum = 0;
// A timedemo's time: from its first look at the messages to its last frame.
std::chrono::steady_clock::time_point s_startedAt, s_lastFrameAt;

bool IsPlaying() {
    return s_mode == ReplayMode::kPlay || s_mode == ReplayMode::kTimedemo;
}
bool IsRecording() {
    return s_mode == ReplayMode::kRecord;
}

// A change of a yes-or-no answer is recorded from the call that first gave it.
bool Answer(RecordKind kind, uint32_t& calls, bool& last, bool (*ask)()) {
    uint32_t call = calls++;
    if (IsPlaying()) {
        uint32_t value = 1, unused;
        if (PlayerAnswer(kind, call, &value, &unused)) return value != 0;
        return true;
    }
    bool value = ask();
    if (IsRecording() && value != last) RecordAnswer(kind, call, value, 0);
    last = value;
    return value;
}

}  // namespace

// ---- the seam -------------------------------------------------------------------------------

uint32_t SeamMilliseconds() {
    g_replayCounts.readings++;
    if (IsPlaying()) return PlayerReading();
    uint32_t reading = HostMilliseconds();
    if (IsRecording()) RecordClock(reading);
    return reading;
}

uint32_t SeamMessageTime() {
    return IsPlaying() ? PlayerLastReading() : HostMilliseconds();
}

bool SeamHasFocus() {
    return Answer(RecordKind::kFocus, g_replayCounts.focusCalls, s_lastFocus, HostHasFocus);
}

bool SeamWindowShown() {
    return Answer(RecordKind::kShown, g_replayCounts.shownCalls, s_lastShown, HostWindowShown);
}

void SeamScreenSize(int* width, int* height) {
    uint32_t call = g_replayCounts.screenCalls++, w = 0, h = 0;
    if (IsPlaying() && PlayerAnswer(RecordKind::kScreen, call, &w, &h)) {
        *width = (int)w, *height = (int)h;
        return;
    }
    HostScreenSize(width, height);
    if (IsRecording() && (*width != s_lastWidth || *height != s_lastHeight))
        RecordAnswer(RecordKind::kScreen, call, (uint32_t)*width & 0xFFFF, (uint32_t)*height & 0xFFFF);
    s_lastWidth = *width, s_lastHeight = *height;
}

int SeamMessageBox(const char* text, const char* title, unsigned type, uint32_t* dispatches) {
    Checksum sum;
    ChecksumAdd(sum, title, std::strlen(title) + 1);
    ChecksumAdd(sum, text, std::strlen(text));
    uint64_t said = ChecksumValue(sum);
    *dispatches = 0;
    // Answered from the file at once; the caller makes again the looks its loop made.
    if (IsPlaying()) return PlayerBox(said, dispatches);
    RecorderFlush(true);  // the run so far is on disk while the box waits
    // The looks a box shown from this one's loop makes are that box's, not this one's.
    uint32_t outerLooks = s_boxLooks, order = s_boxesShown++;
    s_boxLooks = 0;
    s_boxDepth++;
    int answer = HostMessageBox(text, title, type);
    s_boxDepth--;
    if (IsRecording()) RecordBox(order, answer, s_boxLooks, said);
    s_boxLooks = outerLooks;
    return answer;
}

bool SeamOpenAudio(int* rate) {
    if (IsPlaying()) {
        bool present = PlayerAudio(rate);
        // A timedemo plays no sound; a replay plays it where the machine can, at the machine's rate.
        if (present && s_mode == ReplayMode::kPlay) {
            int hostRate = 0;
            s_hostAudio = HostOpenAudio(&hostRate) && hostRate > 0;
            if (s_hostAudio) *rate = hostRate;
        }
        return present;
    }
    bool present = HostOpenAudio(rate);
    s_hostAudio = present;
    if (IsRecording()) RecordAudio(present, present ? *rate : 0);
    return present;
}

void SeamCloseAudio() {
    if (s_hostAudio) HostCloseAudio();
    s_hostAudio = false;
}
void SeamLockAudio() {
    if (s_hostAudio) HostLockAudio();
}
void SeamUnlockAudio() {
    if (s_hostAudio) HostUnlockAudio();
}

// While playing, the host still pumps its window (its input is set aside) and, in a replay, rests
// between frames as it always does; a blocked wait would wait for input that never comes.
void SeamPollEvents() {
    HostPollEvents();
}
void SeamWaitEvents() {
    if (!IsPlaying()) HostWaitEvents();
}
void SeamBeforeIdle() {
    if (s_mode != ReplayMode::kTimedemo) HostBeforeIdle();
}

LookDue SeamLookBegins() {
    ReplayCounts& counts = g_replayCounts;
    counts.looks++;
    counts.inLook = true;
    if (s_boxDepth) s_boxLooks++;
    if (s_mode == ReplayMode::kTimedemo && counts.looks == 1) s_startedAt = std::chrono::steady_clock::now();
    if (IsPlaying()) return PlayerLook(counts.looks);
    // A run that shows no frames for long (a pause) still writes its records a block at a time.
    if (IsRecording()) RecorderFlush(false);
    return LookDue();
}

void SeamLookEnds() {
    g_replayCounts.inLook = false;
}

namespace {

// Input belongs to the look under way until that look's last look at the queue, else to the next.
uint32_t InputLook() {
    return g_replayCounts.looks + (g_replayCounts.inLook ? 0 : 1);
}

}  // namespace

bool SeamTakesKey(int virtualKey, bool down, bool altHeld, bool repeat) {
    if (IsPlaying()) return false;
    if (IsRecording())
        RecordInput(InputLook(), false, virtualKey,
                    (uint8_t)((down ? kKeyDown : 0) | (altHeld ? kKeyAlt : 0) | (repeat ? kKeyRepeat : 0)));
    return true;
}

bool SeamTakesClose() {
    if (IsPlaying()) {
        // The one input a replay takes: the user may stop it.
        PlayerInterrupted();
        return true;
    }
    if (IsRecording()) RecordInput(InputLook(), true, 0, 0);
    return true;
}

bool SeamTakesMouse(int action, int x, int y, unsigned held, int wheel) {
    if (IsPlaying()) return false;
    if (IsRecording()) RecordMouse(InputLook(), action, x, y, held, wheel);
    return true;
}

bool SeamTakesText(const char* utf8) {
    if (IsPlaying()) return false;
    if (!IsRecording()) return true;
    // In records of at most kMaxRecordedText bytes, each cut before a character's first byte, so
    // that every record decodes as the whole text did.
    size_t left = std::strlen(utf8);
    while (left > 0) {
        size_t length = left;
        if (length > kMaxRecordedText) {
            length = kMaxRecordedText;
            while (length > 0 && ((unsigned char)utf8[length] & 0xC0) == 0x80) length--;
            if (length == 0) length = kMaxRecordedText;
        }
        RecordText(InputLook(), utf8, length);
        utf8 += length;
        left -= length;
    }
    return true;
}

uint32_t SeamSoundStatus(uint32_t status) {
    uint32_t call = g_replayCounts.soundCalls++;
    if (IsPlaying()) {
        uint32_t value = 0, unused;
        return PlayerAnswer(RecordKind::kSound, call, &value, &unused) ? value : 0;
    }
    if (IsRecording() && status != s_lastSound) RecordAnswer(RecordKind::kSound, call, status & 7, 0);
    s_lastSound = status;
    return status;
}

void SeamFramePresented(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    uint32_t index = g_replayCounts.frames++;
    if (s_mode == ReplayMode::kOff) return;
    if (s_mode == ReplayMode::kTimedemo) s_lastFrameAt = std::chrono::steady_clock::now();
    if (palette.changed || index == 0)
        s_paletteChecksum = ChecksumOf(palette.colours, sizeof palette.colours);
    uint32_t stride = IsPlaying() ? PlayerRowStride() : kFrameRowStride;
    Checksum sum;
    ChecksumAdd(sum, &s_paletteChecksum, sizeof s_paletteChecksum);
    for (int y = (int)(index % stride); y < height; y += (int)stride)
        ChecksumAdd(sum, pixels + (ptrdiff_t)y * pitch, (size_t)width);
    uint64_t checksum = ChecksumValue(sum);
    if (IsRecording()) RecordFrame(index, checksum);
    if (IsPlaying()) PlayerFrame(index, checksum);
    if (IsRecording()) RecorderFlush(false);
}

// Each input file the program opens, noted while recording and compared while playing. A run
// recorded into a name it then reads (a data file that was missing when the recording began, such
// as a WAV that sounds.txt names) would read its own recording now, and every later run would read
// it too: the recording is given up and removed, and the file is read as missing.
bool PlatformInputFileOpened(const char* name, int fd) {
    if (s_mode == ReplayMode::kOff) return true;
    if (fd < 0) {
        if (IsRecording()) RecordMissing(name);
        if (IsPlaying()) PlayerMissing(name);
        return true;
    }
    if (IsRecording() && RecorderIsOpenFile(fd)) {
        std::fprintf(stderr,
                     "%s: cannot record into %s: it is a file the game reads; the recording is removed\n",
                     PlatformProgramName(), RecorderShownName());
        RecorderDiscard();
        s_mode = ReplayMode::kOff;
        s_recordingRefused = true;
        return false;
    }
    uint64_t size = 0, checksum = 0;
    if (!ChecksumOfOpenFile(fd, &size, &checksum)) return true;
    if (IsRecording()) RecordFile(name, size, checksum);
    if (IsPlaying()) PlayerFile(name, size, checksum);
    return true;
}

// Saved files: each read is recorded whole, and a replay reads what the recording read and writes
// nothing, leaving the player's own saved files alone.
void PlatformSavedFileRead(const char* name, bool found, const char* data, size_t size) {
    if (IsRecording()) RecordSaved(name, found, std::string(data ? data : "", found ? size : 0));
}

bool PlatformReplaySavedFile(const char* name, bool* found, const char** data, size_t* size) {
    static std::string contents;
    if (!IsPlaying()) return false;
    PlayerSaved(name, found, &contents);
    *data = contents.data();
    *size = contents.size();
    return true;
}

bool PlatformSavedFilesHeld() {
    return IsPlaying();
}

void PlatformSavedFileWritten(const char* folder, const char* name) {
    HostSavedFileWritten(folder, name);
}

// ---- starting and ending --------------------------------------------------------------------

int ReplayStartRecordingAs(const char* path, const char* shown, const char* version, std::string* error) {
    if (int status = RecorderOpen(path, shown, version, error)) return status;
    s_mode = ReplayMode::kRecord;
    return 0;
}

bool ReplayStartRecording(const char* path, const char* version, std::string* error) {
    return ReplayStartRecordingAs(path, path, version, error) == 0;
}

int ReplayKeepApartFrom(const char* const* names, size_t count, std::string* error) {
    if (s_mode != ReplayMode::kRecord) return 0;
    for (size_t i = 0; i < count; i++) {
        if (!names[i] || !RecorderIsFile(names[i])) continue;
        *error = names[i];
        RecorderDiscard();
        s_mode = ReplayMode::kOff;
        return kReplayRefused;
    }
    return 0;
}

int ReplayReadBytes(const uint8_t* bytes, size_t size, std::string* error) {
    return PlayerRead(bytes, size, error);
}

int ReplayReadFile(const char* path, std::string* error) {
    int fd = OpenNonBlocking(path, O_RDONLY);
    struct stat status;
    FILE* file = fd < 0 ? nullptr : RegularStream(fd, "rb", &status);
    if (!file) {
        *error = fd < 0 ? std::strerror(errno) : "not a plain file";
        return kReplayRefused;
    }
    // Read as far as the largest recording and a byte more: the size is what was read, never
    // what the file claims.
    std::vector<uint8_t> bytes(kMaxRecordingFile + 1);
    size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        *error = "could not be read";
        return kReplayRefused;
    }
    return PlayerRead(bytes.data(), size, error);
}

int ReplayStartPlaying(ReplayMode mode, const char* version, std::string* error) {
    if (int refused = PlayerCheck(version, error)) return refused;
    s_mode = mode;
    return 0;
}

ReplayMode ReplayCurrentMode() {
    return s_mode;
}

int ReplayFinish(int status, FILE* out) {
    ReplayMode mode = s_mode;
    s_mode = ReplayMode::kOff;
    if (s_recordingRefused) {
        s_recordingRefused = false;
        return kReplayRefused;
    }
    if (mode == ReplayMode::kRecord) {
        RecorderClose();
        return status;
    }
    if (mode == ReplayMode::kOff) return status;
    std::string line;
    int verdict = PlayerVerdict(&line);
    std::fprintf(out, "replay: %s\n", line.c_str());
    // A timedemo's figure comes last, on a line of its own: every frame presented, from the
    // first look at the messages to the last frame, in this machine's seconds.
    if (mode == ReplayMode::kTimedemo) {
        double seconds = std::chrono::duration<double>(s_lastFrameAt - s_startedAt).count();
        uint32_t frames = g_replayCounts.frames;
        if (frames == 0) seconds = 0;
        std::fprintf(out, "%u Frames for %.2f Seconds = %.1f FPS.\n", frames, seconds,
                     seconds > 0 ? frames / seconds : 0.0);
    }
    std::fflush(out);
    return verdict;
}
