// web_host.cpp -- the host in a browser: a canvas showing 8-bit frames through their palette, the
// keyboard, message boxes as modal dialogs, the cursor, the clock and Web Audio pulling from the
// mixer. The browser side is library.js; the program runs under Asyncify, so a host call can wait
// for the browser (a frame, a dismissed box) while the program's own blocking loop stays as it is.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/hosts/services.h"
#include "platform/support/program.h"
#include "platform/hosts/host.h"
#include "platform/support/pacing.h"
#include "platform/hosts/web/web_host.h"
#include "platform/hosts/web/web_keys.h"

namespace {

// An idle pass that presents nothing gives the browser a turn after this long or this many
// passes, whichever comes first: passes alone would be too often for a busy pass, and time alone
// never comes under a virtual clock.
constexpr double kTurnAfterMs = 8.0;
constexpr unsigned kTurnAfterPasses = 200;
constexpr int kMaxMixFrames = 16384;
// The next frame's start drifts across the wait after each shown frame (HostPresent) over at least
// the period less this, and never later than the recent making and this margin before its deadline.
constexpr double kSweepShortMs = 2.5;
constexpr double kStartMarginMs = 0.5;

struct WebHost {
    bool windowOpen = false;
    std::vector<uint32_t> rgba;  // the frame as the canvas takes it: red, green, blue, alpha bytes
    double lastTurn = 0;         // when the browser last had a turn
    unsigned passesSinceTurn = 0;
    std::vector<int16_t> mix;
    int audioRate = 0;
    FramePacer pacer;       // 60 frames a second, as on the display the program was made for
    double startDrift = 0;  // ms taken off the wait before the next frame's start, drifting (below)
};

WebHost s_web;

void NoteTurn() {
    s_web.lastTurn = emscripten_get_now();
    s_web.passesSinceTurn = 0;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int16_t* WebMix(int frames) {
    if (frames < 0) frames = 0;
    if (frames > kMaxMixFrames) frames = kMaxMixFrames;
    if (s_web.mix.size() < (size_t)frames * 2) s_web.mix.resize((size_t)kMaxMixFrames * 2);
    PlatformMixAudio(s_web.mix.data(), frames);
    return s_web.mix.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE int WebVirtualKey(const char* code) {
    return (int)VirtualKeyFromCode(code);
}

namespace {

int SoundState() {
    return PlatformMasterVolume() | (PlatformMuted() ? 0x100 : 0);
}

}  // namespace

// A change of volume is heard, so it ends the mute. Each change says one line, as on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE int WebSoundKey(int which) {
    if (which == 3) {
        PlatformSetMuted(!PlatformMuted());
    } else {
        PlatformSetMuted(false);
        PlatformSetMasterVolume(PlatformMasterVolume() + (which == 1 ? -10 : 10));
    }
    if (PlatformMuted())
        std::fprintf(stderr, "%s: sound muted (F8 to hear it again)\n", PlatformProgramName());
    else
        std::fprintf(stderr, "%s: sound at %d%%\n", PlatformProgramName(), PlatformMasterVolume());
    return SoundState();
}

extern "C" EMSCRIPTEN_KEEPALIVE void WebSetSound(int volume, int muted) {
    PlatformSetMasterVolume(volume);
    PlatformSetMuted(muted != 0);
}

bool HostOpenWindow(int width, int height) {
    if (s_web.windowOpen) return true;
    if (!web_open_canvas(width, height)) {
        std::fprintf(stderr, "%s: the page has no canvas to draw on\n", PlatformProgramName());
        return false;
    }
    s_web.windowOpen = true;
    NoteTurn();
    return true;
}

// The page carries its program's name in its own title.
void HostSetWindowTitle(const char* title) {
    (void)title;
}

void HostCloseWindow() {
    if (!s_web.windowOpen) return;
    web_close_canvas();
    s_web.windowOpen = false;
}

void HostScreenSize(int* width, int* height) {
    web_screen_size(width, height);
}

bool HostHasFocus() {
    return s_web.windowOpen && web_has_focus();
}

bool HostWindowShown() {
    return s_web.windowOpen && web_page_shown();
}

void HostSetCursorVisible(bool visible) {
    web_set_cursor(visible ? 1 : 0);
}

void HostPollEvents() {
    for (int key = web_take_key(); key >= 0; key = web_take_key()) {
        int virtualKey = key & 0xFF;
        bool down = (key & 0x100) != 0;
        bool alt = (key & 0x200) != 0;
        bool repeat = (key & 0x400) != 0;
        PlatformPostKey(virtualKey, down, alt, down && repeat);
    }
    int mouse[5];
    while (web_take_mouse(mouse))
        PlatformPostMouse(mouse[0], mouse[1], mouse[2], (unsigned)mouse[3], mouse[4]);
    char text[64];
    while (web_take_text(text, (int)sizeof text)) PlatformPostText(text);
}

void HostTakeText(bool take) {
    web_take_text_input(take ? 1 : 0);
}

void HostWaitEvents() {
    web_wait_events();
    NoteTurn();
    HostPollEvents();
}

void HostBeforeIdle() {
    // A pass that presented gave the browser its turn in the flip; one that did not must still let
    // the page draw, deliver keys and play sound. A hidden page is shown no frames, so every pass
    // waits for the browser's next turn, as a flip would, instead of spinning until the next one.
    bool hidden = s_web.windowOpen && !web_page_shown();
    if (!hidden && ++s_web.passesSinceTurn < kTurnAfterPasses &&
        emscripten_get_now() - s_web.lastTurn < kTurnAfterMs)
        return;
    web_give_turn();
    NoteTurn();
}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!s_web.windowOpen || width <= 0 || height <= 0) return;
    size_t count = (size_t)width * height;
    if (s_web.rgba.size() != count) s_web.rgba.resize(count);
    ExpandFrame(pixels, pitch, width, height, palette.rgba, s_web.rgba.data(), width * 4);
    // The pacer's times are the page's clock in microseconds; the page shows the frame on the
    // browser's first frame at its deadline, which the timeline then keeps, and wakes the program
    // when the next frame is to start.
    uint64_t now = (uint64_t)(emscripten_get_now() * 1000.0);
    uint64_t show = PacerSchedule(s_web.pacer, now);
    uint64_t start = PacerNextStart(s_web.pacer);
    double startAfter = start > show ? (double)(start - show) / 1000.0 : 0.0;
    // The browser shows frames at its own times, to which the timeline keeps, so a start a fixed
    // time after each would read the millisecond clock at the same few phases for ever, and the
    // scene's clock-based sound cues would never come in some runs. The start drifts instead, a
    // hundredth of a period earlier each frame across the wait, as the SDL host's timeline drifts
    // against the clock: at worst a frame reads its input that much sooner.
    // The drift spans the wait, and at least the period less kSweepShortMs where the frame's making
    // leaves room: six frames in 100 ms read the clock at six phases a period apart, so a span much
    // shorter than the period leaves phases that no frame ever reads (the wait alone, shortened by a
    // slow frame's making, left some runs without a cue for good). The latest start keeps the
    // longest recent making and a margin before the deadline.
    if (startAfter > 0.0) {
        double period = (double)PacerPeriod(s_web.pacer) / 1000.0;
        double making = (double)s_web.pacer.making.Value() / 1000.0;
        double latest = period - making - kStartMarginMs;
        double span = std::max(startAfter, std::min(period - kSweepShortMs, latest));
        s_web.startDrift += period / 100.0;
        if (s_web.startDrift >= span) s_web.startDrift = 0.0;
        startAfter = span - s_web.startDrift;
    }
    double shownAt = web_present(s_web.rgba.data(), width, height, (double)show / 1000.0, startAfter);
    PacerShownAt(s_web.pacer, (uint64_t)(shownAt * 1000.0));
    NoteTurn();
}

int HostMessageBox(const char* text, const char* title, unsigned type) {
    // The page shows the box as a modal dialog; sound goes on meanwhile, and keys pressed while it
    // is up belong to it, as with a real box. The program writes the box's line on standard error.
    int button = web_message_box(text, title, type);
    NoteTurn();
    return button;
}

uint32_t HostMilliseconds() {
    return (uint32_t)(uint64_t)emscripten_get_now();
}

bool HostOpenAudio(int* rate) {
    if (!s_web.audioRate) s_web.audioRate = web_open_audio();
    if (!s_web.audioRate) {
        std::fprintf(stderr, "%s: this browser has no Web Audio\n", PlatformProgramName());
        return false;
    }
    *rate = s_web.audioRate;
    return true;
}

void HostCloseAudio() {
    if (!s_web.audioRate) return;
    web_close_audio();
    s_web.audioRate = 0;
}

// The page mixes only between the program's steps, on the same thread: nothing to lock.
void HostLockAudio() {}
void HostUnlockAudio() {}
