// testhost.h -- the scripted host that tests run the engine on: what a game's own tests script and
// read (testing.h: keys before chosen idle passes, the clock, the frames and boxes captured), and
// for the engine's tests injected failures, lost surfaces, padded pitches, and audio pulled by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hosts/services.h"
#include "platform/hosts/testing/testing.h"
#include "platform/platform.h"
#include "platform/probe/probe.h"

// The mouse before pass k: an action of services.h (kMouseMove, kMouseLeftDown...) at x, y in the
// picture, with the buttons and keys held after it (kMouseHeld*), and the wheel's turn.
void TestMouseBeforePass(unsigned pass, int action, int x, int y, unsigned held = 0, int wheel = 0);

// The next `times` calls of `call` (a name from platform/probe/faults.h, e.g.
// "IDirectDraw2::SetDisplayMode", "IDirectDrawSurface::Restore", "CreateWindowExA") fail with `code`.
// A negative times fails every call from now on; 0 ends an earlier failure.
// A failing call returns the code (HRESULT calls), null (calls that return a handle), 0 or FALSE.
// With skip, that many calls still succeed first (so the second CreateSurface can be made to fail).
// A name that is no such call ends the test with a message, rather than injecting nothing.
void TestFailCall(const char* call, int32_t code, int times = 1, int skip = 0);
// How often the named call (as for TestFailCall) was made so far.
int TestCallCount(const char* call);

// Every new surface gets this many bytes of padding after each row (default 0).
void TestSetPitchPadding(int bytes);

// The machine's desktop size (default 1024 by 768), focus (default true), and whether an audio
// output exists (default true) and at what rate (default 44100).
void TestSetScreenSize(int width, int height);
void TestSetFocus(bool focus);
// Whether the window can be seen (default true); a minimised or hidden one gets no presents.
void TestSetWindowShown(bool shown);
void TestSetAudio(bool available, int rate = 44100);
int TestAudioRate();
// Pull mixed stereo frames, as an audio output would.
std::vector<int16_t> TestMixAudio(int frames);

// Cursor as the host was last told: visible or not.
bool TestCursorVisible();
// The title the window was given (HostSetWindowTitle); empty while it has none of its own.
const std::string& TestWindowTitle();
