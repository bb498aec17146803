// replay_play.cpp -- the player: a recording read whole and checked, then its answers given in
// the order the run asks for them, each frame held against its checksum, and the first thing
// that differed kept with what was being replayed at the time.
#include <cstdio>
#include <cstring>

#include "platform/core/checksum.h"
#include "platform/core/replay_shared.h"
#include "platform/support/program.h"
#include "platform/win32.h"
#include "posix/regular_file.h"

namespace {

// Looks past a recording's end before the player, which closed the window, ends the run itself.
constexpr uint32_t kLooksToEnd = 1000;
// Looks after the first difference before the player closes the window: the verdict is made, and
// the rest of the run would only show what followed from it.
constexpr uint32_t kLooksAfterDifference = 1000;

struct Player {
    Recording recording;
    size_t reading = 0, input = 0, box = 0, audio = 0, frame = 0, saved = 0;
    size_t answer[4] = {};  // focus, shown, screen, sound
    uint32_t lastReading = 0;
    bool differed = false;
    uint32_t differedAt = 0;  // the look in which it first differed
    std::string difference;   // the first thing that differed, and what was being replayed then
    std::string lastInput = "before any input";
    bool closed = false;       // the player closed the window itself (past the recording, or its difference)
    uint32_t closedAt = 0;     // the look it did so in
    bool pastTheCut = false;   // the run went on past the end of a recording cut short
    bool interrupted = false;  // the host's close came
    uint32_t framesMatched = 0;
};
Player s_player;

const char* KeyName(uint8_t key, char* buffer, size_t size) {
    static const struct {
        uint8_t key;
        const char* name;
    } kNames[] = {{VK_ESCAPE, "Escape"}, {VK_RETURN, "Return"}, {VK_LEFT, "Left"}, {VK_RIGHT, "Right"},
                  {VK_UP, "Up"},         {VK_DOWN, "Down"},     {VK_MENU, "Alt"},  {VK_SPACE, "Space"}};
    for (const auto& n : kNames)
        if (n.key == key) return n.name;
    if (key >= VK_F1 && key < VK_F1 + 12)
        std::snprintf(buffer, size, "F%d", key - VK_F1 + 1);
    else
        std::snprintf(buffer, size, "key 0x%02X", key);
    return buffer;
}

void Differ(const std::string& what) {
    Player& p = s_player;
    if (p.differed) return;
    p.differed = true;
    p.differedAt = g_replayCounts.looks;
    p.difference = what + ", " + p.lastInput;
}

// Whether what the run does now is in the recording. A recording cut short (a full disk, a
// killed program) holds nothing after its last block: neither what came in the look that block
// was written in, nor a box it was cut in the middle of.
bool InsideTheRecording() {
    const Player& p = s_player;
    if (p.recording.end == RecordingEnd::kEnded) return !p.interrupted;
    return !p.pastTheCut && g_replayCounts.looks < p.recording.looks && p.box <= p.recording.boxes.size();
}

std::string FrameText(uint32_t index) {
    return "frame " + std::to_string(index + 1) + " of " + std::to_string(s_player.recording.frameCount);
}

// Whether the file name in the current folder is the one recorded: "" when it is, else why not.
std::string CompareDataFile(const RecordedFile& file) {
    int fd = OpenNonBlocking(file.name.c_str(), O_RDONLY);
    if (fd < 0) return file.name + " is missing";
    uint64_t size = 0, checksum = 0;
    struct stat status;
    bool plain = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    bool same = plain && (uint64_t)status.st_size == file.size && ChecksumOfOpenFile(fd, &size, &checksum) &&
                size == file.size && checksum == file.checksum;
    close(fd);
    if (!plain) return file.name + " is not a plain file";
    return same ? "" : file.name + " differs";
}

}  // namespace

int PlayerRead(const uint8_t* bytes, size_t size, std::string* error) {
    s_player = Player();
    if (!ParseRecording(bytes, size, &s_player.recording, error)) return kReplayRefused;
    return 0;
}

int PlayerCheck(const char* version, std::string* error) {
    const Recording& r = s_player.recording;
    if (r.version != version) {
        const std::string title = PlatformProgramTitle();
        *error = "recorded by " + title + " " + r.version + "; this is " + title + " " + version;
        return kReplayRefused;
    }
    for (const RecordedFile& file : r.files) {
        std::string why = CompareDataFile(file);
        if (!why.empty()) {
            *error = "recorded with other data files: " + why;
            return kReplayRefused;
        }
    }
    // A file that was not there is not there now either (unless the run itself read it later).
    for (const std::string& name : r.missing) {
        bool read = false;
        for (const RecordedFile& file : r.files) read = read || file.name == name;
        struct stat status;
        if (!read && lstat(name.c_str(), &status) == 0) {
            *error = "recorded with other data files: " + name + " was not there when recorded";
            return kReplayRefused;
        }
    }
    return 0;
}

uint32_t PlayerReading() {
    Player& p = s_player;
    if (p.reading < p.recording.clock.size()) {
        p.lastReading = p.recording.clock[p.reading++];
    } else if (p.recording.end == RecordingEnd::kEnded && !p.interrupted) {
        Differ("reading " + std::to_string(p.reading + 1) + " of the clock was never made in the recording");
    }
    return p.lastReading;
}

uint32_t PlayerLastReading() {
    return s_player.lastReading;
}

namespace {

// The mouse's actions as services.h numbers them, for the line that says where a replay differed.
const char* const kMouseWhat[8] = {"move",
                                   "left button down",
                                   "left button up",
                                   "right button down",
                                   "right button up",
                                   "middle button down",
                                   "middle button up",
                                   "wheel"};

}  // namespace

LookDue PlayerLook(uint32_t look) {
    Player& p = s_player;
    const std::vector<RecordedInput>& input = p.recording.input;
    LookDue due;
    size_t first = p.input;
    for (; p.input < input.size() && input[p.input].look <= look; p.input++) {
        const RecordedInput& in = input[p.input];
        char name[16];
        std::string when = " at " + FrameText(g_replayCounts.frames);
        if (in.close)
            p.lastInput = "after the window's close" + when;
        else if (in.mouse)
            p.lastInput = std::string("after the mouse's ") + kMouseWhat[in.action % 8] + " at (" +
                          std::to_string(in.x) + ", " + std::to_string(in.y) + ")" + when;
        else if (!in.text.empty())
            p.lastInput = "after typed text" + when;
        else
            p.lastInput = std::string("after ") + KeyName(in.key, name, sizeof name) +
                          ((in.bits & kKeyDown) ? (in.bits & kKeyRepeat ? " repeated" : " down") : " up") +
                          when;
    }
    if (p.input > first) {
        due.input = &input[first];
        due.count = p.input - first;
    }
    // A run that goes on past the recording, past the end of one cut short, or a while past its
    // first difference is closed, and then ended, so that no replay runs on for nothing.
    bool past = look > p.recording.looks;
    if (past && p.recording.end == RecordingEnd::kEnded && !p.interrupted)
        Differ("the run went on past the recording's end");
    bool over = past || p.pastTheCut || (p.differed && look - p.differedAt >= kLooksAfterDifference);
    if (!over) return due;
    if (!p.closed) {
        p.closed = true;
        p.closedAt = look;
        due.close = true;
    } else if (look - p.closedAt == kLooksToEnd) {
        due.quit = true;
    }
    return due;
}

bool PlayerAnswer(RecordKind kind, uint32_t call, uint32_t* value, uint32_t* second) {
    Player& p = s_player;
    int which = kind == RecordKind::kFocus    ? 0
                : kind == RecordKind::kShown  ? 1
                : kind == RecordKind::kScreen ? 2
                                              : 3;
    const std::vector<RecordedAnswer>* const kinds[] = {&p.recording.focus, &p.recording.shown,
                                                        &p.recording.screen, &p.recording.sound};
    const std::vector<RecordedAnswer>& answers = *kinds[which];
    size_t& at = p.answer[which];
    while (at + 1 < answers.size() && answers[at + 1].call <= call) at++;
    if (answers.empty() || answers[at].call > call) return false;
    *value = answers[at].value;
    *second = answers[at].second;
    return true;
}

int PlayerBox(uint64_t text, uint32_t* dispatches) {
    Player& p = s_player;
    *dispatches = 0;
    if (p.box >= p.recording.boxes.size()) {
        if (p.recording.end == RecordingEnd::kEnded && !p.interrupted)
            Differ("box " + std::to_string(p.box + 1) + " was never shown in the recording");
        else
            p.pastTheCut = true;
        p.box++;
        return IDOK;
    }
    const RecordedBox& box = p.recording.boxes[p.box++];
    if (box.text != text)
        Differ("box " + std::to_string(p.box) + " says something else than in the recording");
    *dispatches = box.dispatches;
    return (int)box.answer;
}

bool PlayerAudio(int* rate) {
    Player& p = s_player;
    if (p.audio >= p.recording.audio.size()) return false;
    const RecordedAudio& audio = p.recording.audio[p.audio++];
    *rate = (int)audio.rate;
    return audio.present;
}

void PlayerFile(const char* name, uint64_t size, uint64_t checksum) {
    for (const RecordedFile& file : s_player.recording.files)
        if (file.name == name && file.size == size && file.checksum == checksum) return;
    if (InsideTheRecording()) Differ(std::string(name) + " is not a file the recording read");
}

void PlayerMissing(const char* name) {
    for (const std::string& missing : s_player.recording.missing)
        if (missing == name) return;
    if (InsideTheRecording()) Differ(std::string(name) + " is missing, which the recording found");
}

bool PlayerSaved(const char* name, bool* found, std::string* contents) {
    Player& p = s_player;
    const std::vector<RecordedSaved>& saved = p.recording.saved;
    // The next read of that name; none (a recording made before its program read saved files, or
    // one whose run never read this one) reads as missing, as the recorded run would have found it.
    size_t next = p.saved;
    while (next < saved.size() && saved[next].name != name) next++;
    if (next == saved.size()) {
        *found = false;
        contents->clear();
        return true;
    }
    *found = saved[next].found;
    *contents = saved[next].contents;
    p.saved = next + 1;
    return true;
}

void PlayerFrame(uint32_t index, uint64_t checksum) {
    Player& p = s_player;
    const std::vector<RecordedFrame>& frames = p.recording.frames;
    while (p.frame < frames.size() && frames[p.frame].index < index) p.frame++;
    if (p.frame < frames.size() && frames[p.frame].index == index) {
        if (frames[p.frame].checksum == checksum)
            p.framesMatched = index + 1;
        else
            Differ(FrameText(index) + " differed");
    } else if (index >= p.recording.frameCount) {
        if (p.recording.end == RecordingEnd::kEnded && !p.interrupted)
            Differ(FrameText(index) + " was never shown in the recording");
        else if (p.recording.end != RecordingEnd::kEnded)
            p.pastTheCut = true;
    }
}

uint32_t PlayerRowStride() {
    return s_player.recording.rowStride;
}

void PlayerInterrupted() {
    Player& p = s_player;
    if (!p.interrupted && !p.closed) {
        p.interrupted = true;
        Differ("the replay was stopped by its window's close at " + FrameText(g_replayCounts.frames));
    }
}

int PlayerVerdict(std::string* line) {
    Player& p = s_player;
    const Recording& r = p.recording;
    uint32_t shown = g_replayCounts.frames;
    if (!p.differed && shown < r.frameCount)
        Differ("the run ended at " + FrameText(shown) + ", before the recording's last frame");
    if (p.differed) {
        *line = p.difference;
        return 1;
    }
    *line = "every frame matched (" + std::to_string(r.frameCount) + " frames)";
    if (r.end == RecordingEnd::kDiskFull) *line += "; the recording stops there, its disk having filled";
    if (r.end == RecordingEnd::kUnfinished)
        *line += "; the recording stops there, its program having been stopped";
    return 0;
}
