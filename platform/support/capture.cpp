// capture.cpp -- screenshots and GIFs written on a thread of their own. The frame's thread copies
// the frame's indexes and palette into a queue (a few frames long: when the writer falls behind,
// the frame waits rather than being dropped) and the writer thread turns them into files.
//
// A GIF counts its delays in hundredths of a second. Each frame is held from its own time on the
// program's clock to the next frame's, both counted from the first frame and rounded to the
// hundredth: the delays then add up to the run's time within half a hundredth, however the frames
// fall. At 60 frames a second they run 2, 2, 1, 2, 2, 1... hundredths: three frames to 5.
#include "platform/support/capture.h"

#include <sys/stat.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/support/frame_tap.h"
#include "platform/support/pictures.h"

namespace {

constexpr size_t kMostFramesWaiting = 8;

struct Frame {
    std::vector<uint8_t> pixels;  // width by height, packed
    int width = 0;
    int height = 0;
    HostColour colours[256] = {};
    uint32_t milliseconds = 0;
    PictureFrame View() const { return {pixels.data(), width, width, height, colours}; }
};

enum class JobKind { kPng, kGifBegin, kGifFrame, kGifEnd };

struct Job {
    JobKind kind;
    Frame frame;
    std::string path;                   // kPng
    std::unique_ptr<GifWriter> writer;  // kGifBegin: opened
    bool fromKeys = false;              // kGifBegin: limited, and says its lines
    bool keep = true;                   // kGifEnd
};

// The writer thread's GIF.
struct GifRun {
    std::unique_ptr<GifWriter> writer;
    bool fromKeys = false;
    Frame pending;  // the last frame, written once the next one says how long it was shown
    bool hasPending = false;
    uint32_t first = 0;    // the first frame's time
    uint64_t written = 0;  // hundredths written as delays
    int lastDelay = 0;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable wake;  // jobs came
    std::condition_variable room;  // a job was done
    std::deque<Job> jobs;
    std::vector<std::vector<uint8_t>> spare;  // frames' memory to use again
    size_t framesWaiting = 0;
    bool busy = false;
    bool started = false;
    std::string folder;
    std::string game = "sea-scroll";
    CaptureLimits limits;
    // The frame's thread: whether frames go to a GIF, and whether it is the keys' one.
    bool gifOn = false;
    bool gifFromKeys = false;
    // CaptureStop came: the GIF takes no more frames, and its last is held until stopClock.
    bool stopped = false;
    uint32_t stopClock = 0;
    // Set by the writer when it ended the GIF on its own (its limit, a failed write).
    bool gifEnded = false;
    // The GIF of CaptureGifInto, once ended.
    bool intoFailed = false;
    std::string intoError;
    CaptureCounts counts;
    GifRun run;  // the writer thread's alone
};

// Never destroyed: the writer thread may still wait on it while the program exits.
Shared& S() {
    static Shared* shared = new Shared;
    return *shared;
}

// Hundredths from the first frame's time to t, rounded.
uint64_t Hundredths(uint32_t first, uint32_t t) {
    return ((uint64_t)(uint32_t)(t - first) + 5) / 10;
}

void Say(FILE* out, const std::string& line) {
    std::string text;
    for (char c : line) text += (unsigned char)c < 0x20 || c == 0x7f ? '?' : c;
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
}

std::string Seconds(uint64_t hundredths) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%02u", (unsigned long long)(hundredths / 100),
                  (unsigned)(hundredths % 100));
    return text;
}

void GiveBack(std::vector<uint8_t>&& pixels) {
    Shared& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.spare.size() < kMostFramesWaiting + 2) s.spare.push_back(std::move(pixels));
}

// The writer thread's end of a GIF: the last frame held until t, the file closed or dropped.
void EndGif(uint32_t t, bool keep, const std::string& why) {
    Shared& s = S();
    GifRun& run = s.run;
    if (!run.writer) return;
    std::string error;
    bool ok = true;
    if (run.hasPending) {
        int64_t delay = (int64_t)Hundredths(run.first, t) - (int64_t)run.written;
        if (delay <= 0) delay = run.lastDelay > 0 ? run.lastDelay : 2;
        ok = run.writer->Add(run.pending.View(), (int)delay, &error);
        if (ok) run.written += (uint64_t)delay;
        GiveBack(std::move(run.pending.pixels));
    }
    CaptureCounts counts{run.writer->Frames(), run.written};
    std::string path = run.writer->Path();
    if (ok && keep) ok = run.writer->Close(&error);
    run.writer->Abandon();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.counts = counts;
        if (!run.fromKeys) {
            s.intoFailed = !ok;
            s.intoError = error;
        }
    }
    if (run.fromKeys && ok)
        Say(stdout, s.game + ": " + why + "saved " + std::to_string(counts.frames) + " frames (" +
                        Seconds(counts.hundredths) + " seconds) in " + path);
    else if (run.fromKeys)
        Say(stderr, s.game + ": cannot save " + path + ": " + error + "; the game goes on");
    run.writer.reset();
    run.hasPending = false;
}

// The writer thread takes a frame: the one before it is written, held until this one's time.
void TakeFrame(Frame&& frame) {
    Shared& s = S();
    GifRun& run = s.run;
    if (!run.writer) {
        GiveBack(std::move(frame.pixels));
        return;
    }
    if (!run.hasPending) {
        run.first = frame.milliseconds;
        run.pending = std::move(frame);
        run.hasPending = true;
        return;
    }
    uint32_t t = frame.milliseconds;
    if (run.fromKeys &&
        ((uint32_t)(t - run.first) >= s.limits.milliseconds || run.writer->Bytes() >= s.limits.bytes)) {
        GiveBack(std::move(frame.pixels));
        std::string limit = (uint32_t)(t - run.first) >= s.limits.milliseconds
                                ? Seconds(s.limits.milliseconds / 10) + " seconds"
                                : std::to_string(s.limits.bytes >> 20) + " MiB";
        EndGif(t, true, "the capture reached its limit of " + limit + ": ");
        std::lock_guard<std::mutex> lock(s.mutex);
        s.gifEnded = true;
        return;
    }
    int delay = (int)(Hundredths(run.first, t) - run.written);
    std::string error;
    if (!run.writer->Add(run.pending.View(), delay, &error)) {
        std::string path = run.writer->Path();
        run.writer->Abandon();
        GiveBack(std::move(frame.pixels));
        GiveBack(std::move(run.pending.pixels));
        run.hasPending = false;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.gifEnded = true;
            if (!run.fromKeys) {
                s.intoFailed = true;
                s.intoError = error;
            }
        }
        if (run.fromKeys) Say(stderr, s.game + ": cannot save " + path + ": " + error + "; the game goes on");
        run.writer.reset();
        return;
    }
    run.written += (uint64_t)delay;
    run.lastDelay = delay;
    GiveBack(std::move(run.pending.pixels));
    run.pending = std::move(frame);
}

void Do(Job& job) {
    Shared& s = S();
    switch (job.kind) {
        case JobKind::kPng: {
            std::string error;
            if (WritePng(job.path.c_str(), job.frame.View(), &error))
                Say(stdout, s.game + ": saved the screen in " + job.path);
            else
                Say(stderr,
                    s.game + ": cannot save the screen in " + job.path + ": " + error + "; the game goes on");
            GiveBack(std::move(job.frame.pixels));
            break;
        }
        case JobKind::kGifBegin:
            s.run = GifRun();
            s.run.writer = std::move(job.writer);
            s.run.fromKeys = job.fromKeys;
            break;
        case JobKind::kGifFrame:
            TakeFrame(std::move(job.frame));
            break;
        case JobKind::kGifEnd:
            EndGif(job.frame.milliseconds, job.keep, "");
            break;
    }
}

void Work() {
    Shared& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return !s.jobs.empty(); });
        Job job = std::move(s.jobs.front());
        s.jobs.pop_front();
        if (job.kind == JobKind::kGifFrame) --s.framesWaiting;
        s.busy = true;
        lock.unlock();
        Do(job);
        job = Job{JobKind::kGifEnd, Frame(), std::string(), nullptr, false, true};
        lock.lock();
        s.busy = false;
        s.room.notify_all();
    }
}

// Queues a job for the writer, starting it the first time; a frame waits for room.
void Send(Job&& job) {
    Shared& s = S();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.started) {
        std::thread(Work).detach();
        s.started = true;
    }
    if (job.kind == JobKind::kGifFrame) {
        s.room.wait(lock, [&] { return s.framesWaiting < kMostFramesWaiting; });
        ++s.framesWaiting;
    }
    s.jobs.push_back(std::move(job));
    s.wake.notify_one();
}

Frame Copy(const PictureFrame& view, uint32_t milliseconds) {
    Shared& s = S();
    Frame frame;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.spare.empty()) {
            frame.pixels = std::move(s.spare.back());
            s.spare.pop_back();
        }
    }
    frame.width = view.width;
    frame.height = view.height;
    frame.pixels.resize((size_t)view.width * view.height);
    for (int y = 0; y < view.height; ++y)
        std::memcpy(&frame.pixels[(size_t)y * view.width], view.pixels + (ptrdiff_t)y * view.pitch,
                    (size_t)view.width);
    std::memcpy(frame.colours, view.colours, sizeof frame.colours);
    frame.milliseconds = milliseconds;
    return frame;
}

// Whether the writer ended the GIF on its own; the frame's thread then stops sending it frames.
bool WriterEndedGif() {
    Shared& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    bool ended = s.gifEnded;
    s.gifEnded = false;
    return ended;
}

}  // namespace

void CaptureTakeFrame(const PictureFrame& view, uint32_t milliseconds) {
    Shared& s = S();
    if (!s.gifOn || s.stopped) return;
    if (WriterEndedGif()) {
        s.gifOn = false;
        return;
    }
    Send(Job{JobKind::kGifFrame, Copy(view, milliseconds), std::string(), nullptr, false, true});
}

namespace {

bool BeginGif(const std::string& path, bool fromKeys, std::string* error) {
    Shared& s = S();
    auto writer = std::make_unique<GifWriter>();
    if (!writer->Open(path.c_str(), error)) return false;
    WriterEndedGif();
    SetFrameTap(CaptureTakeFrame);
    s.gifOn = true;
    s.gifFromKeys = fromKeys;
    Send(Job{JobKind::kGifBegin, Frame(), std::string(), std::move(writer), fromKeys, true});
    return true;
}

void SendEnd(bool keep) {
    Shared& s = S();
    Frame end;
    end.milliseconds = s.stopped ? s.stopClock : FrameClock();
    s.stopped = false;
    s.gifOn = false;
    Send(Job{JobKind::kGifEnd, std::move(end), std::string(), nullptr, false, keep});
}

// Makes folder and the folders above it; false with errno set.
bool MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// A name in the folder for a picture made now, not yet taken: GAME-YYYYMMDD-HHMMSS.EXT, with -2,
// -3... after it when that is. Empty, with errno set, when the folder cannot be made.
std::string NewName(const char* extension) {
    Shared& s = S();
    if (!MakeFolders(s.folder)) return std::string();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = s.folder + "/" + s.game + "-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string name = base + (n > 1 ? "-" + std::to_string(n) : std::string()) + extension;
        struct stat info;
        if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
    }
    errno = EEXIST;
    return std::string();
}

// Without a home there is no pictures folder: said in one line, and the game goes on.
bool NoFolder() {
    Shared& s = S();
    if (!s.folder.empty()) return false;
    Say(stderr, s.game +
                    ": there is no pictures folder to save the screen in (neither XDG_PICTURES_DIR nor a "
                    "home names one); the game goes on");
    return true;
}

}  // namespace

void CaptureSetPlace(const std::string& folder, const std::string& game) {
    Shared& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folder = folder;
    s.game = game;
}

void CaptureSetLimits(const CaptureLimits& limits) {
    Shared& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.limits = limits;
}

bool CaptureScreenshot() {
    Shared& s = S();
    PictureFrame view;
    if (!FrameOnScreen(&view)) return false;
    if (NoFolder()) return true;
    std::string path = NewName(".png");
    if (path.empty()) {
        Say(stderr, s.game + ": cannot save the screen in " + s.folder + ": " + std::strerror(errno) +
                        "; the game goes on");
        return true;
    }
    Send(Job{JobKind::kPng, Copy(view, FrameClock()), path, nullptr, false, true});
    return true;
}

bool CaptureGifRunning() {
    Shared& s = S();
    if (s.gifOn && WriterEndedGif()) s.gifOn = false;
    return s.gifOn && s.gifFromKeys;
}

void CaptureToggleGif() {
    Shared& s = S();
    if (CaptureGifRunning()) {
        SendEnd(true);
        return;
    }
    if (s.gifOn) return;  // a replay's GIF is being made
    if (NoFolder()) return;
    std::string path = NewName(".gif");
    std::string error = std::strerror(errno);
    if (path.empty() || !BeginGif(path, true, &error)) {
        Say(stderr, s.game + ": cannot capture the screen into " + (path.empty() ? s.folder : path) + ": " +
                        error + "; the game goes on");
        return;
    }
    Say(stdout, s.game + ": capturing the screen into " + path);
}

bool CaptureGifInto(const char* path, std::string* error) {
    Shared& s = S();
    if (s.gifOn) SendEnd(true);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.intoFailed = false;
        s.intoError.clear();
    }
    return BeginGif(path, false, error);
}

void CaptureStop() {
    Shared& s = S();
    if (!s.gifOn || s.stopped) return;
    s.stopClock = FrameClock();
    s.stopped = true;
    SetFrameTap(nullptr);
}

bool CaptureFinish(bool keep, std::string* error) {
    Shared& s = S();
    bool into = s.gifOn && !s.gifFromKeys;
    if (s.gifOn) SendEnd(s.gifFromKeys || keep);
    if (!s.started) return true;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.room.wait(lock, [&] { return s.jobs.empty() && !s.busy; });
    s.gifEnded = false;
    if (into || s.intoFailed) {
        bool failed = s.intoFailed;
        if (failed) *error = s.intoError;
        s.intoFailed = false;
        return !failed;
    }
    return true;
}

CaptureCounts CaptureLastCounts() {
    Shared& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.counts;
}
