// seam.h -- the core's side of recording and replay: the calls the core makes in place of the
// host's wherever a run reads the machine. Off, each asks the host; recording, each asks the host
// and notes the answer; playing, each gives the recorded answer instead, and the host's own input
// is set aside. platform/start/recording.h starts and ends either.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/replay_format.h"
#include "platform/hosts/host.h"

// timeGetTime.
uint32_t SeamMilliseconds();
// A message's time stamp: the last reading, never a reading of its own, so that messages posted
// at the host's moments cannot shift the readings the program makes.
uint32_t SeamMessageTime();
bool SeamHasFocus();
bool SeamWindowShown();
void SeamScreenSize(int* width, int* height);
// A box's answer. *dispatches: how many times the caller is to dispatch the waiting messages now,
// as the box's own loop did when recorded (0 unless playing; a box shown is dispatched by the host).
int SeamMessageBox(const char* text, const char* title, unsigned type, uint32_t* dispatches);
bool SeamOpenAudio(int* rate);
void SeamCloseAudio();
// A sound buffer's status (IDirectSoundBuffer::GetStatus) as the mixer has it now: the answer the
// program gets, which a replay gives from the recording, so that it takes the same sound
// decisions whatever the audio's latency and whether or not a device plays.
uint32_t SeamSoundStatus(uint32_t status);
void SeamLockAudio();
void SeamUnlockAudio();
void SeamPollEvents();
void SeamWaitEvents();
void SeamBeforeIdle();

// What a replay has due at a look: the input recorded for it, in order, for the caller to post
// now; and, once the run goes on past the recording's end, the window's close and then the quit,
// so that no replay hangs. Nothing is due unless playing.
struct LookDue {
    const RecordedInput* input = nullptr;
    size_t count = 0;
    bool close = false;
    bool quit = false;
};

// A look at the messages (PeekMessageA, a turn of GetMessageA's loop, a box's loop) begins, and
// says what the caller is to post for it. It ends with its last look at the queue; input that
// comes after belongs to the next look.
LookDue SeamLookBegins();
void SeamLookEnds();

// Input from the host: whether to post it (set aside while playing; noted while recording).
bool SeamTakesKey(int virtualKey, bool down, bool altHeld, bool repeat);
bool SeamTakesClose();
bool SeamTakesMouse(int action, int x, int y, unsigned held, int wheel);
bool SeamTakesText(const char* utf8);

// A frame goes to the host: its checksum is noted, or held against the recorded one.
void SeamFramePresented(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette);
