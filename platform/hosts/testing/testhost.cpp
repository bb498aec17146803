// testhost.cpp -- the scripted host: input posted before chosen idle passes or while a box is up,
// a clock the test drives, frames and boxes captured, injected failures, padded pitches.
#include "platform/hosts/testing/testhost.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/hosts/host.h"

namespace {

// Holds one scripted input. Key fills the first five members by position, so their order matters;
// the rest keep their defaults until a mouse or text helper sets them. kind decides which members
// PostEvent reads.
struct Event {
    enum Kind { kKey, kClose, kMouse, kText } kind;
    UINT virtualKey;
    bool down;
    bool alt;
    bool repeat;
    int action = 0, x = 0, y = 0, wheel = 0;  // a mouse event's
    unsigned held = 0;
    std::string text{};  // typed text
};

// The failure planned for one platform call, with its running count. TestFailCall sets the plan
// and AskFault uses it up, one call at a time.
struct Fault {
    int32_t code = 0;
    int times = 0;  // negative: every call
    int skip = 0;   // calls that still succeed before the failures start
    int calls = 0;
};

// After the pass limit the host closes the window; this many passes later it posts a quit itself,
// and this many more it gives up on the program altogether.
constexpr unsigned kGraceAfterLimit = 1000;
constexpr unsigned kWaitLimit = 1000;

// The whole host's state: the Test functions write scripts and settings into it, and the Host
// functions read them and record what the program did. Scripts are keyed by idle pass or by box
// number, both counted from 0.
struct State {
    // Entries with the same key keep the order they were added, so input scripted for one pass is
    // posted in the order the test wrote it.
    std::multimap<unsigned, Event> beforePass;
    std::map<unsigned, uint32_t> clockBeforePass;
    std::map<unsigned, bool> focusBeforePass;
    std::multimap<unsigned, Event> duringBox;
    unsigned passes = 0;       // idle passes counted so far
    unsigned currentPass = 0;  // the pass being run (the last one counted)
    unsigned passLimit = 100000;
    bool ranOut = false;
    unsigned waits = 0;
    uint32_t clock = 0;
    uint32_t clockStep = 0;
    std::vector<TestFrame> frames;
    std::vector<TestBox> boxes;
    std::array<Fault, (size_t)FaultPoint::kCount> faults;
    int pitchPadding = 0;
    int screenWidth = 1024;
    int screenHeight = 768;
    bool focus = true;
    bool shown = true;
    bool audio = true;
    int audioRate = 44100;
    bool cursorVisible = true;
    bool takesText = false;
    bool windowOpen = false;
    std::string windowTitle;
    bool frameCapture = true;
    bool boxEcho = true;
    std::vector<uint32_t> expanded;
};

// Built on first use, so it is ready even when another file's static initialiser reaches this host
// before main.
State& S() {
    static State state;
    return state;
}

void PostEvent(const Event& event) {
    switch (event.kind) {
        case Event::kClose:
            PlatformPostClose();
            break;
        case Event::kKey:
            PlatformPostKey((int)event.virtualKey, event.down, event.alt, event.repeat);
            break;
        case Event::kMouse:
            PlatformPostMouse(event.action, event.x, event.y, event.held, event.wheel);
            break;
        case Event::kText:
            PlatformPostText(event.text.c_str());
            break;
    }
}

Event Key(UINT virtualKey, bool down, bool alt, bool repeat) {
    return Event{Event::kKey, virtualKey, down, alt, repeat};
}

// A name a test gave for a platform call; a misspelt one would silently inject nothing, so it ends
// the test instead.
FaultPoint NamedCall(const char* name) {
    FaultPoint call;
    if (FindFaultPoint(name, &call)) return call;
    std::fprintf(stderr,
                 "test host: no platform call can fail by the name \"%s\" (see platform/probe/faults.h)\n",
                 name ? name : "(null)");
    std::abort();
}

// The core asks these through its test hooks.
int32_t AskFault(FaultPoint call) {
    // With skip 2 and times 1, the first two calls succeed, the third gets code, and later ones
    // succeed again because times is then 0.
    Fault& fault = S().faults[(size_t)call];
    fault.calls++;
    if (fault.times == 0) return 0;
    if (fault.skip > 0) {
        fault.skip--;
        return 0;
    }
    if (fault.times > 0) fault.times--;
    return fault.code;
}

int PaddedPitch(int width) {
    return width + S().pitchPadding;
}

const PlatformTestHooks kHooks = {AskFault, PaddedPitch};
// Installed before main, so the first platform call a test makes already asks this host.
[[maybe_unused]] const bool kHooksInstalled = (PlatformSetTestHooks(&kHooks), true);

// Counts an idle pass: the clock moves by its step, then a clock setting for this pass applies.
void CountPass() {
    State& s = S();
    s.clock += s.clockStep;
    // Looked up after the step so that a scripted time replaces it: clock 100, step 16 and a
    // setting of 500 give 500, not 516.
    auto set = s.clockBeforePass.find(s.passes);
    if (set != s.clockBeforePass.end()) s.clock = set->second;
    auto focus = s.focusBeforePass.find(s.passes);
    if (focus != s.focusBeforePass.end()) s.focus = focus->second;
    // currentPass gets the number just run and passes moves on to the next: counting pass 4 leaves
    // currentPass 4 and passes 5.
    s.currentPass = s.passes++;
}

}  // namespace

// ---- the host seam ----------------------------------------------------------------------------

bool HostOpenWindow(int width, int height) {
    (void)width, (void)height;
    S().windowOpen = true;
    return true;
}

void HostSetWindowTitle(const char* title) {
    S().windowTitle = title;
}

void HostCloseWindow() {
    S().windowOpen = false;
}

void HostScreenSize(int* width, int* height) {
    if (width) *width = S().screenWidth;
    if (height) *height = S().screenHeight;
}

bool HostHasFocus() {
    return S().focus;
}
bool HostWindowShown() {
    return S().shown;
}
void HostSetCursorVisible(bool visible) {
    S().cursorVisible = visible;
}
void HostTakeText(bool take) {
    S().takesText = take;
}
void HostPollEvents() {}

void HostWaitEvents() {
    State& s = S();
    // Nothing scripted ever arrives while the program blocks, so end the wait the way a user would.
    if (++s.waits > kWaitLimit) {
        std::fprintf(stderr, "test host: the program keeps waiting for input that never comes\n");
        std::abort();
    }
    if (s.windowOpen) {
        std::fprintf(stderr, "test host: nothing more will arrive; closing the window\n");
        PlatformPostClose();
    } else {
        std::fprintf(stderr, "test host: nothing more will arrive and no window is open; quitting\n");
        PostQuitMessage(0);
    }
}

// Posts scripted input ahead of the pass it belongs to. Input for pass 5 is posted when passes is
// 5 and the call returns without counting, so the program handles the messages first; the next
// call finds nothing left for 5 and counts it.
void HostBeforeIdle() {
    State& s = S();
    auto range = s.beforePass.equal_range(s.passes);
    if (range.first != range.second) {
        for (auto it = range.first; it != range.second; ++it) PostEvent(it->second);
        // Without this the same input would be posted again at each call and the pass would not be
        // counted.
        s.beforePass.erase(range.first, range.second);
        return;
    }
    // ranOut lets the close go out once; the early return leaves passes unchanged, so the next
    // call gets past this test and goes on counting.
    if (s.passes == s.passLimit && !s.ranOut) {
        s.ranOut = true;
        std::fprintf(stderr, "test host: %u idle passes made; closing the window\n", s.passLimit);
        PlatformPostClose();
        return;
    }
    // With the default limit of 100000 the close comes at 100000 passes, the quit at 101000 and
    // the abort at 102000. The quit goes on to CountPass, so the equality holds for one call.
    if (s.ranOut && s.passes == s.passLimit + kGraceAfterLimit) {
        std::fprintf(stderr, "test host: the program did not close its window; quitting\n");
        PostQuitMessage(0);
    } else if (s.ranOut && s.passes >= s.passLimit + 2 * kGraceAfterLimit) {
        std::fprintf(stderr, "test host: the program does not end; giving up\n");
        std::abort();
    }
    CountPass();
}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    State& s = S();
    if (!s.frameCapture) {
        // With capture off, one buffer is reused and frames does not grow, which keeps long runs
        // from piling up memory; TestExpandedFrame then shows the last frame.
        s.expanded.resize((size_t)width * height);
        ExpandFrame(pixels, pitch, width, height, palette.argb, s.expanded.data(), width * 4);
        return;
    }
    TestFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize((size_t)width * height);
    // Rows are copied one by one because pitch may be larger than width, as with test padding; the
    // stored frame has no gaps.
    for (int y = 0; y < height; y++)
        std::memcpy(&frame.pixels[(size_t)y * width], pixels + (ptrdiff_t)y * pitch, width);
    for (int i = 0; i < 256; i++) {
        const HostColour& c = palette.colours[i];
        frame.palette[i] = PALETTEENTRY{c.red, c.green, c.blue, 0};
    }
    frame.pass = s.currentPass;
    s.frames.push_back(std::move(frame));
}

int HostMessageBox(const char* text, const char* title, unsigned type) {
    State& s = S();
    TestBox box;
    box.text = text;
    box.title = title;
    box.type = type;
    HWND owner = PlatformMessageBoxOwner();
    box.hadFocusOwner = owner != nullptr && owner == GetFocus();
    box.pass = s.currentPass;
    box.cursorCount = PlatformCursorCount();
    box.gdiFlips = TestCallCount("IDirectDraw2::FlipToGDISurface");
    // The box's number is taken before it is added, so the first box is 0.
    unsigned index = (unsigned)s.boxes.size();
    // Recorded before dispatching, so that a box opened by a message handled below gets the next
    // number.
    s.boxes.push_back(box);
    if (s.boxEcho) std::fprintf(stderr, "message box: [%s] %s\n", title, text);
    auto range = s.duringBox.equal_range(index);
    for (auto it = range.first; it != range.second; ++it) PostEvent(it->second);
    // Erased before the dispatch, which may come back into this function for a nested box.
    s.duringBox.erase(range.first, range.second);
    PlatformDispatchWaiting();
    return IDOK;
}

uint32_t HostMilliseconds() {
    return S().clock;
}

bool HostOpenAudio(int* rate) {
    if (!S().audio) return false;
    if (rate) *rate = S().audioRate;
    return true;
}

void HostCloseAudio() {}
void HostLockAudio() {}
void HostUnlockAudio() {}

// ---- the test's controls ----------------------------------------------------------------------

void TestKeyBeforePass(unsigned pass, UINT virtualKey, bool down, bool alt) {
    S().beforePass.emplace(pass, Key(virtualKey, down, alt, false));
}

// A tap at pass 10 with held 3 goes down before pass 10 and up before pass 13. With held 0 both go
// before the same pass, down first.
void TestTapBeforePass(unsigned pass, UINT virtualKey, unsigned held) {
    TestKeyBeforePass(pass, virtualKey, true);
    TestKeyBeforePass(pass + held, virtualKey, false);
}

void TestRepeatBeforePass(unsigned pass, UINT virtualKey) {
    S().beforePass.emplace(pass, Key(virtualKey, true, false, true));
}

void TestMouseBeforePass(unsigned pass, int action, int x, int y, unsigned held, int wheel) {
    Event event = Key(0, false, false, false);
    event.kind = Event::kMouse;
    event.action = action, event.x = x, event.y = y, event.held = held, event.wheel = wheel;
    S().beforePass.emplace(pass, event);
}

void TestMouseMessageBeforePass(unsigned pass, UINT message, int x, int y, WPARAM held, int wheel) {
    static const struct {
        UINT message;
        int action;
    } kActions[] = {{WM_MOUSEMOVE, kMouseMove},     {WM_LBUTTONDOWN, kMouseLeftDown},
                    {WM_LBUTTONUP, kMouseLeftUp},   {WM_RBUTTONDOWN, kMouseRightDown},
                    {WM_RBUTTONUP, kMouseRightUp},  {WM_MBUTTONDOWN, kMouseMiddleDown},
                    {WM_MBUTTONUP, kMouseMiddleUp}, {WM_MOUSEWHEEL, kMouseWheel}};
    for (const auto& known : kActions) {
        if (known.message != message) continue;
        // The held bits are the platform's MK_* values.
        TestMouseBeforePass(pass, known.action, x, y, (unsigned)held & kMouseHeldAll, wheel);
        return;
    }
    std::fprintf(stderr, "test host: message 0x%04X is no mouse message the host makes\n", message);
    std::abort();
}

void TestTextBeforePass(unsigned pass, const char* utf8) {
    Event event = Key(0, false, false, false);
    event.kind = Event::kText;
    event.text = utf8;
    S().beforePass.emplace(pass, event);
}

void TestFocusBeforePass(unsigned pass, bool focus) {
    // A second setting for the same pass replaces the first; CountPass applies it when that pass
    // is counted, after the pass's input was posted.
    S().focusBeforePass[pass] = focus;
}

bool TestTakesText() {
    return S().takesText;
}

void TestCloseBeforePass(unsigned pass) {
    S().beforePass.emplace(pass, Event{Event::kClose, 0, false, false, false});
}
void TestClockBeforePass(unsigned pass, uint32_t ms) {
    S().clockBeforePass[pass] = ms;
}
void TestSetPassLimit(unsigned passes) {
    S().passLimit = passes;
}
bool TestRanOut() {
    return S().ranOut;
}
unsigned TestIdlePasses() {
    return S().passes;
}

// box counts from 0 since the start or the last TestForgetBoxes; the event is posted once that box
// is recorded and before its messages are dispatched.
void TestKeyDuringBox(unsigned box, UINT virtualKey, bool down) {
    S().duringBox.emplace(box, Key(virtualKey, down, false, false));
}

void TestSetClock(uint32_t ms) {
    S().clock = ms;
}
void TestAdvanceClock(uint32_t ms) {
    S().clock += ms;
}
void TestSetClockStep(uint32_t msPerPass) {
    S().clockStep = msPerPass;
}
uint32_t TestClock() {
    return S().clock;
}

// The reference is to the live list: frames presented later appear in it and may move its
// elements, so references to single frames should not be kept across a run.
const std::vector<TestFrame>& TestFrames() {
    return S().frames;
}
void TestForgetBoxes(bool echo) {
    // Emptying the list starts box numbers at 0 again; input already scripted for a box stays and
    // goes to the next box with that number.
    S().boxes.clear();
    S().boxEcho = echo;
}

const std::vector<TestBox>& TestBoxes() {
    return S().boxes;
}

// Replaces any plan left for this call but keeps its count. skip counts from now, not from the
// call's first use.
void TestFailCall(const char* call, int32_t code, int times, int skip) {
    Fault& fault = S().faults[(size_t)NamedCall(call)];
    fault.code = code;
    fault.times = times;
    fault.skip = skip;
}

int TestCallCount(const char* call) {
    return S().faults[(size_t)NamedCall(call)].calls;
}

void TestSetPitchPadding(int bytes) {
    // A negative padding would make the pitch smaller than the width, so it becomes 0.
    S().pitchPadding = bytes > 0 ? bytes : 0;
}

void TestSetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

void TestSetFocus(bool focus) {
    S().focus = focus;
}

void TestSetWindowShown(bool shown) {
    S().shown = shown;
}

void TestSetAudio(bool available, int rate) {
    S().audio = available;
    S().audioRate = rate;
}

int TestAudioRate() {
    return S().audioRate;
}
bool TestCursorVisible() {
    return S().cursorVisible;
}

const std::string& TestWindowTitle() {
    return S().windowTitle;
}

void TestSetFrameCapture(bool capture) {
    S().frameCapture = capture;
}
const std::vector<uint32_t>& TestExpandedFrame() {
    return S().expanded;
}
