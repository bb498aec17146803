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

struct Player {
    Recording recording;
    size_t reading = 0, input = 0, box = 0, audio = 0, frame = 0;
    size_t answer[3] = {};  // focus, shown, screen
    uint32_t lastReading = 0;
    bool differed = false;
    std::string difference;  // the first thing that differed, and what was being replayed then
    std::string lastInput = "before any input";
    bool closed = false;       // the player closed the window itself, at the recording's end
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
    p.difference = what + ", " + p.lastInput;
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
        else
            p.lastInput = std::string("after ") + KeyName(in.key, name, sizeof name) +
                          ((in.bits & kKeyDown) ? (in.bits & kKeyRepeat ? " repeated" : " down") : " up") +
                          when;
    }
    if (p.input > first) {
        due.input = &input[first];
        due.count = p.input - first;
    }
    // A run that goes on past the recording is closed, and then ended, so that no replay hangs.
    if (look <= p.recording.looks) return due;
    if (p.recording.end == RecordingEnd::kEnded && !p.interrupted)
        Differ("the run went on past the recording's end");
    if (!p.closed) {
        p.closed = true;
        due.close = true;
    } else if (look == p.recording.looks + kLooksToEnd) {
        due.quit = true;
    }
    return due;
}

bool PlayerAnswer(RecordKind kind, uint32_t call, uint32_t* value, uint32_t* second) {
    Player& p = s_player;
    int which = kind == RecordKind::kFocus ? 0 : kind == RecordKind::kShown ? 1 : 2;
    const std::vector<RecordedAnswer>& answers = which == 0   ? p.recording.focus
                                                 : which == 1 ? p.recording.shown
                                                              : p.recording.screen;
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
    Differ(std::string(name) + " is not a file the recording read");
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
    } else if (index >= p.recording.frameCount && p.recording.end == RecordingEnd::kEnded && !p.interrupted) {
        Differ(FrameText(index) + " was never shown in the recording");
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
