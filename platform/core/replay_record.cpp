// replay_record.cpp -- the recorder: records gather in memory and go to the file a block at a
// time, each followed by an end, so that the file on disk is always a whole recording. A write
// that fails (a full disk) cuts the file back to the last whole block, ends it there, says so in
// one line and records nothing more; the run goes on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/checksum.h"
#include "platform/core/replay_shared.h"
#include "platform/probe/probe.h"
#include "platform/support/program.h"

namespace {

constexpr size_t kFlushBytes = 16u << 10;
constexpr uint32_t kFlushFrames = 120;  // two seconds of frames: a killed run loses no more

struct Recorder {
    int fd = -1;
    std::string path;              // the recording's name, from the root
    std::string shown;             // its name as lines show it
    std::vector<uint8_t> pending;  // records not yet written
    std::vector<uint8_t> out;      // a block and an end, as they are written
    off_t boundary = 0;            // where the end starts: everything before it is whole
    bool stopped = false;
    uint32_t lastReading = 0;
    uint32_t lastLook = 0;
    uint32_t lastCall[4] = {};  // focus, shown, screen, sound
    uint32_t lastFrame = 0;
    bool anyFrame = false;
    uint32_t readingsPending = 0;  // clock records in pending
    uint32_t readingsWritten = 0;
    uint32_t framesAtFlush = 0;
    // The counts the end on disk gives, matching the records before it.
    uint32_t looksWritten = 0, framesWritten = 0;
};
Recorder s_recorder;
int64_t s_space = -1;  // PlatformSetRecordingSpace: the size the file may reach

// Writes n bytes at where; false, with errno, when not all were written.
bool WriteAt(off_t where, const uint8_t* data, size_t n) {
    off_t at = lseek(s_recorder.fd, where, SEEK_SET);
    if (at != where) {
        // A file that does not go where it is sent (a device) gives no cause of its own.
        if (at >= 0) errno = ESPIPE;
        return false;
    }
    size_t allowed = n;
    if (s_space >= 0)
        allowed = where >= s_space ? 0 : (size_t)(s_space - where) < n ? (size_t)(s_space - where) : n;
    while (allowed > 0) {
        ssize_t written = write(s_recorder.fd, data, allowed);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;
        data += written, allowed -= (size_t)written, n -= (size_t)written;
    }
    if (n == 0) return true;
    errno = ENOSPC;
    return false;
}

void Put(RecordKind kind) {
    s_recorder.pending.push_back((uint8_t)kind);
}

void Stop(const char* why) {
    Recorder& r = s_recorder;
    std::fprintf(stderr,
                 "%s: the recording stopped at frame %u: %s; %s holds the run up to there, and the "
                 "game goes on\n",
                 PlatformProgramName(), r.framesWritten, why, r.shown.c_str());
    r.stopped = true;
    r.pending.clear();
}

}  // namespace

void PlatformSetRecordingSpace(int64_t bytes) {
    s_space = bytes;
}

int RecorderOpen(const char* path, const char* shown, const char* version, std::string* error) {
    Recorder& r = s_recorder;
    r = Recorder();
    r.shown = shown;
    // The name is kept whole, so that the file can still be found once the start has moved into
    // the data folder.
    r.path = path;
    if (path[0] != '/') {
        char here[4096];
        if (getcwd(here, sizeof here)) r.path = std::string(here) + "/" + path;
    }
    if (int refused = CheckRecordingTarget(path, shown, error)) return refused;
    std::string made;
    r.fd = MakeRecordingBeside(path, shown, &made, error);
    if (r.fd < 0) return 1;
    r.pending.reserve(kFlushBytes * 2);
    r.out = RecordingHeader(version, kFrameRowStride);
    r.boundary = (off_t)r.out.size();
    AppendEnd(r.out, RecordingEnd::kUnfinished, 0, 0, 0);
    int status = 0;
    if (!WriteAt(0, r.out.data(), r.out.size())) {
        *error = std::string("cannot record into ") + shown + ": " + std::strerror(errno);
        status = 1;
    } else {
        status = PutRecordingInPlace(made, path, shown, error);
    }
    if (status != 0) {
        unlink(made.c_str());
        close(r.fd);
        r.fd = -1;
    }
    return status;
}

bool RecorderIsFile(const char* path) {
    struct stat mine, there;
    return s_recorder.fd >= 0 && fstat(s_recorder.fd, &mine) == 0 && stat(path, &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

bool RecorderIsOpenFile(int fd) {
    struct stat mine, there;
    return s_recorder.fd >= 0 && fstat(s_recorder.fd, &mine) == 0 && fstat(fd, &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

const char* RecorderShownName() {
    return s_recorder.shown.c_str();
}

void RecorderDiscard() {
    Recorder& r = s_recorder;
    if (r.fd < 0) return;
    if (RecorderIsFile(r.path.c_str())) unlink(r.path.c_str());
    close(r.fd);
    r.fd = -1;
}

bool RecorderActive() {
    return s_recorder.fd >= 0 && !s_recorder.stopped;
}

void RecordClock(uint32_t reading) {
    if (!RecorderActive()) return;
    Put(RecordKind::kClock);
    PutVarint(s_recorder.pending, (uint32_t)(reading - s_recorder.lastReading));
    s_recorder.lastReading = reading;
    s_recorder.readingsPending++;
}

void RecordInput(uint32_t look, bool close, int key, uint8_t bits) {
    Recorder& r = s_recorder;
    if (!RecorderActive()) return;
    Put(close ? RecordKind::kClose : RecordKind::kKey);
    PutVarint(r.pending, look - r.lastLook);
    r.lastLook = look;
    if (close) return;
    r.pending.push_back((uint8_t)key);
    r.pending.push_back(bits);
}

void RecordMouse(uint32_t look, int action, int x, int y, unsigned held, int wheel) {
    Recorder& r = s_recorder;
    if (!RecorderActive()) return;
    Put(RecordKind::kMouse);
    PutVarint(r.pending, look - r.lastLook);
    r.lastLook = look;
    r.pending.push_back((uint8_t)action);
    r.pending.push_back((uint8_t)(held & 0x1F));
    for (int value : {x, y, wheel}) {
        int held16 = value < -32768 ? -32768 : value > 32767 ? 32767 : value;
        PutVarint(r.pending, (uint16_t)(int16_t)held16);
    }
}

void RecordText(uint32_t look, const char* utf8, size_t length) {
    Recorder& r = s_recorder;
    if (!RecorderActive() || length == 0 || length > kMaxRecordedText) return;
    Put(RecordKind::kText);
    PutVarint(r.pending, look - r.lastLook);
    r.lastLook = look;
    r.pending.push_back((uint8_t)length);
    r.pending.insert(r.pending.end(), utf8, utf8 + length);
}

void RecordAnswer(RecordKind kind, uint32_t call, uint32_t value, uint32_t second) {
    Recorder& r = s_recorder;
    if (!RecorderActive()) return;
    uint32_t& last = r.lastCall[kind == RecordKind::kFocus    ? 0
                                : kind == RecordKind::kShown  ? 1
                                : kind == RecordKind::kScreen ? 2
                                                              : 3];
    Put(kind);
    PutVarint(r.pending, call - last);
    last = call;
    if (kind == RecordKind::kScreen) {
        PutVarint(r.pending, value);
        PutVarint(r.pending, second);
    } else {
        r.pending.push_back((uint8_t)value);
    }
}

void RecordBox(uint32_t order, int answer, uint32_t dispatches, uint64_t text) {
    if (!RecorderActive()) return;
    Put(RecordKind::kBox);
    PutVarint(s_recorder.pending, order);
    PutVarint(s_recorder.pending, (uint32_t)answer & 0xFFFF);
    PutVarint(s_recorder.pending, dispatches);
    PutFixed64(s_recorder.pending, text);
}

void RecordAudio(bool present, int rate) {
    if (!RecorderActive()) return;
    Put(RecordKind::kAudio);
    s_recorder.pending.push_back(present ? 1 : 0);
    PutVarint(s_recorder.pending, present && rate > 0 ? (uint32_t)rate : 0);
}

void RecordFile(const char* name, uint64_t size, uint64_t checksum) {
    size_t length = std::strlen(name);
    if (!RecorderActive() || length == 0 || length > kMaxFileNameLength) return;
    Put(RecordKind::kFile);
    s_recorder.pending.push_back((uint8_t)length);
    s_recorder.pending.insert(s_recorder.pending.end(), name, name + length);
    PutVarint(s_recorder.pending, size);
    PutFixed64(s_recorder.pending, checksum);
}

void RecordMissing(const char* name) {
    size_t length = std::strlen(name);
    if (!RecorderActive() || length == 0 || length > kMaxFileNameLength) return;
    Put(RecordKind::kMissing);
    s_recorder.pending.push_back((uint8_t)length);
    s_recorder.pending.insert(s_recorder.pending.end(), name, name + length);
}

void RecordSaved(const char* name, bool found, const std::string& contents) {
    size_t length = std::strlen(name);
    if (!RecorderActive() || length == 0 || length > kMaxSavedNameLength ||
        contents.size() > kMaxSavedFileBytes)
        return;
    Put(RecordKind::kSaved);
    s_recorder.pending.push_back((uint8_t)length);
    s_recorder.pending.insert(s_recorder.pending.end(), name, name + length);
    s_recorder.pending.push_back(found ? 1 : 0);
    PutVarint(s_recorder.pending, found ? contents.size() : 0);
    if (found) s_recorder.pending.insert(s_recorder.pending.end(), contents.begin(), contents.end());
}

void RecordFrame(uint32_t index, uint64_t checksum) {
    Recorder& r = s_recorder;
    if (!RecorderActive()) return;
    Put(RecordKind::kFrame);
    PutVarint(r.pending, r.anyFrame ? index - r.lastFrame : index);
    r.lastFrame = index;
    r.anyFrame = true;
    PutFixed64(r.pending, checksum);
}

namespace {

// Writes the records waiting as a block, with an end of the kind given after it.
void WriteBlock(RecordingEnd end) {
    Recorder& r = s_recorder;
    const ReplayCounts& counts = g_replayCounts;
    r.framesAtFlush = counts.frames;
    r.out.clear();
    if (!r.pending.empty()) AppendBlock(r.out, r.pending.data(), r.pending.size());
    size_t blockSize = r.out.size();
    uint32_t readings = r.readingsWritten + r.readingsPending;
    AppendEnd(r.out, end, counts.looks, counts.frames, readings);
    if ((uint64_t)r.boundary + r.out.size() > kMaxRecordingFile) {
        // No reader takes a larger file: the recording ends where it is, as on a full disk.
        r.out.clear();
        AppendEnd(r.out, RecordingEnd::kDiskFull, r.looksWritten, r.framesWritten, r.readingsWritten);
        WriteAt(r.boundary, r.out.data(), r.out.size());
        Stop("it has reached the largest size a recording may have (16 MiB)");
        return;
    }
    if (WriteAt(r.boundary, r.out.data(), r.out.size())) {
        r.boundary += (off_t)blockSize;
        r.pending.clear();
        r.readingsWritten = readings;
        r.readingsPending = 0;
        r.looksWritten = counts.looks;
        r.framesWritten = counts.frames;
        return;
    }
    // What did not fit is cut off again, and an end of the size of the one that stood there goes back.
    int error = errno;
    r.out.clear();
    AppendEnd(r.out, RecordingEnd::kDiskFull, r.looksWritten, r.framesWritten, r.readingsWritten);
    if (ftruncate(r.fd, r.boundary) != 0 || !WriteAt(r.boundary, r.out.data(), r.out.size())) {
        Stop((std::string(std::strerror(error)) + ", and the file could not be ended").c_str());
        return;
    }
    Stop(std::strerror(error));
}

}  // namespace

void RecorderFlush(bool force) {
    Recorder& r = s_recorder;
    if (!RecorderActive()) return;
    if (g_replayCounts.looks > kMaxRecordedLooks) {
        // No reader takes more: the recording ends at its last block, as on a full disk.
        r.out.clear();
        AppendEnd(r.out, RecordingEnd::kDiskFull, r.looksWritten, r.framesWritten, r.readingsWritten);
        WriteAt(r.boundary, r.out.data(), r.out.size());
        Stop("it has reached the most looks at the messages a recording may hold (2097152)");
        return;
    }
    if (!force && r.pending.size() < kFlushBytes && g_replayCounts.frames - r.framesAtFlush < kFlushFrames)
        return;
    WriteBlock(RecordingEnd::kUnfinished);
}

void RecorderClose() {
    Recorder& r = s_recorder;
    if (r.fd < 0) return;
    if (RecorderActive()) WriteBlock(RecordingEnd::kEnded);
    close(r.fd);
    r.fd = -1;
}

bool ChecksumOfOpenFile(int fd, uint64_t* size, uint64_t* checksum) {
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || (uint64_t)status.st_size > kMaxDataFileSize)
        return false;
    Checksum sum;
    static uint8_t buffer[64 << 10];
    off_t at = 0;
    for (;;) {
        ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        ChecksumAdd(sum, buffer, (size_t)got);
        at += got;
        if ((uint64_t)at > kMaxDataFileSize) return false;
    }
    *size = (uint64_t)at;
    *checksum = ChecksumValue(sum);
    return true;
}
