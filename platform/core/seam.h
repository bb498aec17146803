// seam.h -- the core's side of recording and replay: the calls the core makes in place of the
// host's wherever a run reads the machine. Off, each asks the host; recording, each asks the host
// and notes the answer; playing, each gives the recorded answer instead, and the host's own input
// is set aside. platform/start/recording.h starts and ends either.
#pragma once

#include <cstdint>

#include "platform/hosts/host.h"

// timeGetTime.
uint32_t SeamMilliseconds();
// A message's time stamp: the last reading, never a reading of its own, so that messages posted
// at the host's moments cannot shift the readings the program makes.
uint32_t SeamMessageTime();
bool SeamHasFocus();
bool SeamWindowShown();
void SeamScreenSize(int* width, int* height);
int SeamMessageBox(const char* text, const char* title, unsigned type);
bool SeamOpenAudio(int* rate);
void SeamCloseAudio();
void SeamLockAudio();
void SeamUnlockAudio();
void SeamPollEvents();
void SeamWaitEvents();
void SeamBeforeIdle();

// A look at the messages (PeekMessageA, a turn of GetMessageA's loop, a box's loop) begins: when
// playing, the input recorded for it is posted now. It ends with its last look at the queue;
// input that comes after belongs to the next look.
void SeamLookBegins();
void SeamLookEnds();

// Input from the host: whether to post it (set aside while playing; noted while recording).
bool SeamTakesKey(int virtualKey, bool down, bool altHeld, bool repeat);
bool SeamTakesClose();
bool SeamTakesMouse(int action, int x, int y, unsigned held, int wheel);
bool SeamTakesText(const char* utf8);

// A frame goes to the host: its checksum is noted, or held against the recorded one.
void SeamFramePresented(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette);
