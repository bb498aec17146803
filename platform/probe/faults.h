// faults.h -- the platform calls that a test double can make fail, each with the name tests give it,
// and the platform's side of asking. The list is written once here: the enum, the names and the
// test host's checks of a name all come from it, so a misspelt name is caught instead of ignored.
#pragma once

#include <cstdint>

// X(identifier, name as a test gives it)
#define PLATFORM_FAULT_POINTS(X)                                      \
    X(kRegisterClass, "RegisterClassA")                               \
    X(kCreateWindow, "CreateWindowExA")                               \
    X(kDestroyWindow, "DestroyWindow")                                \
    X(kPostMessage, "PostMessageA")                                   \
    X(kMessageBox, "MessageBoxA")                                     \
    X(kGlobalAlloc, "GlobalAlloc")                                    \
    X(kMmioOpen, "mmioOpenA")                                         \
    X(kSleep, "Sleep")                                                \
    X(kDirectDrawCreate, "DirectDrawCreate")                          \
    X(kDrawQueryInterface, "IDirectDraw::QueryInterface")             \
    X(kDrawSetCooperativeLevel, "IDirectDraw2::SetCooperativeLevel")  \
    X(kSetDisplayMode, "IDirectDraw2::SetDisplayMode")                \
    X(kCreateSurface, "IDirectDraw2::CreateSurface")                  \
    X(kCreatePalette, "IDirectDraw2::CreatePalette")                  \
    X(kFlipToGDISurface, "IDirectDraw2::FlipToGDISurface")            \
    X(kGetAttachedSurface, "IDirectDrawSurface::GetAttachedSurface")  \
    X(kSetColorKey, "IDirectDrawSurface::SetColorKey")                \
    X(kBltFast, "IDirectDrawSurface::BltFast")                        \
    X(kBlt, "IDirectDrawSurface::Blt")                                \
    X(kSurfaceLock, "IDirectDrawSurface::Lock")                       \
    X(kSurfaceUnlock, "IDirectDrawSurface::Unlock")                   \
    X(kRestore, "IDirectDrawSurface::Restore")                        \
    X(kFlip, "IDirectDrawSurface::Flip")                              \
    X(kSetPalette, "IDirectDrawSurface::SetPalette")                  \
    X(kDirectSoundCreate, "DirectSoundCreate")                        \
    X(kSoundSetCooperativeLevel, "IDirectSound::SetCooperativeLevel") \
    X(kCreateSoundBuffer, "IDirectSound::CreateSoundBuffer")          \
    X(kBufferLock, "IDirectSoundBuffer::Lock")                        \
    X(kBufferUnlock, "IDirectSoundBuffer::Unlock")                    \
    X(kPlay, "IDirectSoundBuffer::Play")                              \
    X(kStop, "IDirectSoundBuffer::Stop")                              \
    X(kSetCurrentPosition, "IDirectSoundBuffer::SetCurrentPosition")  \
    X(kGetStatus, "IDirectSoundBuffer::GetStatus")                    \
    X(kSetPan, "IDirectSoundBuffer::SetPan")                          \
    X(kGetPan, "IDirectSoundBuffer::GetPan")                          \
    X(kSetVolume, "IDirectSoundBuffer::SetVolume")                    \
    X(kGetVolume, "IDirectSoundBuffer::GetVolume")                    \
    X(kSetFrequency, "IDirectSoundBuffer::SetFrequency")              \
    X(kGetFrequency, "IDirectSoundBuffer::GetFrequency")

enum class FaultPoint : int {
#define PLATFORM_FAULT_ENUM(id, name) id,
    PLATFORM_FAULT_POINTS(PLATFORM_FAULT_ENUM)
#undef PLATFORM_FAULT_ENUM
        kCount
};

// The name a test gives the call, such as "IDirectDrawSurface::BltFast".
const char* FaultPointName(FaultPoint call);
// The call with this name; false when the platform has no such point.
bool FindFaultPoint(const char* name, FaultPoint* call);

// Asked first by each of the calls above: 0 to go on, or the failure code the call returns now.
// Always 0 unless a test double is installed (platform/probe/probe.h).
int32_t PlatformFault(FaultPoint call);
// The row pitch in bytes for a new surface of this width: the width, unless a test double pads it.
int PlatformSurfacePitch(int width);
