// dsound.h -- the sound device and its static sound buffers, mixed by the platform's own mixer.
#pragma once

#include "platform/wintypes.h"

#pragma pack(push, 1)
// The format block of a sound: 18 bytes, then cbSize extra bytes.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX is 18 bytes");
using LPWAVEFORMATEX = WAVEFORMATEX*;

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// dwSize must hold DSBUFFERDESC_SIZE, the record's own size: 20 on 32-bit builds, more where the
// pointer is 8 bytes.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
};
using LPDSBUFFERDESC = DSBUFFERDESC*;
using LPCDSBUFFERDESC = const DSBUFFERDESC*;
constexpr DWORD DSBUFFERDESC_SIZE = sizeof(DSBUFFERDESC);

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_ALLOCATED = (HRESULT)0x8878000Au;
constexpr HRESULT DSERR_CONTROLUNAVAIL = (HRESULT)0x8878001Eu;
constexpr HRESULT DSERR_INVALIDCALL = (HRESULT)0x88780032u;
constexpr HRESULT DSERR_PRIOLEVELNEEDED = (HRESULT)0x88780046u;
constexpr HRESULT DSERR_BADFORMAT = (HRESULT)0x88780064u;
constexpr HRESULT DSERR_NODRIVER = (HRESULT)0x88780078u;
constexpr HRESULT DSERR_BUFFERLOST = (HRESULT)0x88780096u;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr DWORD DSBCAPS_STATIC = 0x02;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;
// Heard while another application has the focus; buffers without it go on playing unheard then.
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x8000;

constexpr DWORD DSBPLAY_LOOPING = 0x1;
constexpr DWORD DSBSTATUS_PLAYING = 0x1;
constexpr DWORD DSBSTATUS_LOOPING = 0x4;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct IDirectSoundBuffer;
struct IDirectSound;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer*;
using LPDIRECTSOUND = IDirectSound*;

struct IDirectSoundBuffer : IUnknown {
    // The buffer is circular: a range that runs past the end comes back in two parts.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD length1, LPVOID* part2,
                         LPDWORD length2, DWORD flags) = 0;
    virtual HRESULT Unlock(LPVOID part1, DWORD length1, LPVOID part2, DWORD length2) = 0;
    // Plays from the current position; a buffer that is playing goes on, with the new flags.
    virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT GetStatus(LPDWORD status) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;  // hundredths of a decibel, -10000 (left) to 10000 (right)
    virtual HRESULT GetPan(LPLONG pan) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;  // hundredths of a decibel, -10000 to 0
    virtual HRESULT GetVolume(LPLONG volume) = 0;
    virtual HRESULT SetFrequency(DWORD frequency) = 0;  // hertz; 0 is the format's own rate
    virtual HRESULT GetFrequency(LPDWORD frequency) = 0;
};

struct IDirectSound : IUnknown {
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) = 0;
};

HRESULT DirectSoundCreate(LPGUID device, LPDIRECTSOUND* directSound, IUnknown* outer);
