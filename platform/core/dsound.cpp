// dsound.cpp -- the sound device and its static sound buffers, played by the platform's mixer.
#include "platform/dsound.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/core/counted.h"
#include "platform/probe/faults.h"
#include "platform/hosts/host.h"
#include "platform/core/live.h"
#include "platform/core/mixer.h"
#include "platform/core/seam.h"

namespace {

// Creates the sound device and its buffers, and turns their calls into changes to mixer voices.
// DirectSoundCreate opens the audio output for the first device; CreateSoundBuffer then checks the
// format, allocates the samples and wraps them in a SoundBuffer whose voice joins the mixer's
// list. From then on the mixer reads the samples and advances the voice on the audio thread, so
// the methods here hold AudioLock whenever they touch voice_. Buffers can outlive the device that
// made them.
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;
constexpr WORD kExtensibleExtraBytes = 22;  // valid bits, channel mask, sub-format GUID
// The 18 bytes of WAVEFORMATEX, then 2 of valid bits and 4 of channel mask, put the sub-format
// GUID at byte 24.
constexpr size_t kSubFormatOffset = 18 + 6;

int s_openDevices = 0;  // live devices; the audio output is open while there is one

// Holds the audio thread off for the life of one state change.
struct AudioLock {
    AudioLock() { SeamLockAudio(); }
    ~AudioLock() { SeamUnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// What the mixer needs of a format, or false for one it cannot play.
bool SampleKindOf(const WAVEFORMATEX* format, SampleKind* kind) {
    WORD tag = format->wFormatTag;
    if (tag == WAVE_FORMAT_EXTENSIBLE) {
        if (format->cbSize < kExtensibleExtraBytes) return false;
        const BYTE* sub = reinterpret_cast<const BYTE*>(format) + kSubFormatOffset;
        // The GUID's first two bytes carry the plain format tag, low byte first: 01 00 gives 1,
        // PCM. The checks below then serve both header forms.
        tag = (WORD)(sub[0] | (sub[1] << 8));
    }
    WORD bits = format->wBitsPerSample;
    if (tag == WAVE_FORMAT_PCM && bits == 8) {
        *kind = SampleKind::kUnsigned8;
    } else if (tag == WAVE_FORMAT_PCM && bits == 16) {
        *kind = SampleKind::kSigned16;
    } else if (tag == WAVE_FORMAT_PCM && bits == 24) {
        *kind = SampleKind::kSigned24;
    } else if (tag == WAVE_FORMAT_IEEE_FLOAT && bits == 32) {
        *kind = SampleKind::kFloat32;
    } else {
        return false;
    }
    if (format->nChannels != 1 && format->nChannels != 2) return false;
    if (format->nSamplesPerSec < DSBFREQUENCY_MIN || format->nSamplesPerSec > DSBFREQUENCY_MAX) return false;
    // Stereo 16-bit must give 2 * 16 / 8 = 4. The mixer steps by this value and the SoundBuffer
    // constructor divides by it, so a mismatched or zero one is refused here.
    return format->nBlockAlign == format->nChannels * bits / 8;
}

class SoundBuffer final : public Counted<IDirectSoundBuffer> {
public:
    SoundBuffer(std::unique_ptr<uint8_t[]> data, DWORD size, DWORD caps, const WAVEFORMATEX& format,
                SampleKind kind)
        : data_(std::move(data)), size_(size), caps_(caps), rate_(format.nSamplesPerSec) {
        voice_.data = data_.get();
        voice_.kind = kind;
        voice_.channels = format.nChannels;
        voice_.blockAlign = format.nBlockAlign;
        voice_.frames = size / format.nBlockAlign;  // a partial block at the end is never played
        voice_.frequency = rate_;
        voice_.globalFocus = (caps & DSBCAPS_GLOBALFOCUS) != 0;
        // The voice is filled in first, because the audio thread may mix from it once it is
        // listed. The list keeps its address, so the voice must stay in place until ~SoundBuffer
        // removes it.
        AudioLock lock;
        MixerAdd(&voice_);
        g_live.soundBuffers++;
    }

    ~SoundBuffer() override {
        {
            // Removed before the members are destroyed: the voice points into data_, which is
            // freed after this body ends.
            AudioLock lock;
            MixerRemove(&voice_);
        }
        g_live.soundBuffers--;
    }

    // Hands out pointers straight into the sample memory, treating it as a ring. With 1000 bytes,
    // offset 900 and 300 wanted, part1 gets 100 bytes at 900 and part2 gets 200 from the start.
    // Without part2 the range is cut to those first 100 bytes.
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD length1, LPVOID* part2, LPDWORD length2,
                 DWORD flags) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kBufferLock)) return fault;
        if (!part1 || !length1) return DSERR_INVALIDPARAM;
        if (flags & ~(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)) return DSERR_INVALIDPARAM;
        AudioLock lock;
        // The mixer's current frame, turned into bytes, replaces the caller's offset; the lock
        // keeps it from moving during the read.
        if (flags & DSBLOCK_FROMWRITECURSOR) offset = voice_.frame * (DWORD)voice_.blockAlign;
        if (flags & DSBLOCK_ENTIREBUFFER) bytes = size_;
        if (offset >= size_ || bytes == 0 || bytes > size_) return DSERR_INVALIDPARAM;
        DWORD first = size_ - offset;
        *part1 = data_.get() + offset;
        if (bytes <= first || !part2) {
            *length1 = bytes < first ? bytes : first;
            if (part2) *part2 = nullptr;
            if (length2) *length2 = 0;
        } else {
            *length1 = first;
            *part2 = data_.get();
            if (length2) *length2 = bytes - first;
        }
        return DS_OK;
    }

    // Nothing is copied back, since Lock's pointers reach the real samples; only the ranges are
    // checked.
    HRESULT Unlock(LPVOID part1, DWORD length1, LPVOID part2, DWORD length2) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kBufferUnlock)) return fault;
        if (!Inside(part1, length1) || (part2 && !Inside(part2, length2))) return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    // Resumes from the current frame rather than rewinding: after Stop it carries on, and a voice
    // that ran to its end was already set back to frame 0 by the mixer.
    HRESULT Play(DWORD reserved1, DWORD, DWORD flags) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kPlay)) return fault;
        if (reserved1 != 0) return DSERR_INVALIDPARAM;
        AudioLock lock;
        voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
        // A 4-byte buffer of 8-byte stereo float blocks holds no whole frame, so the call succeeds
        // without starting anything.
        voice_.playing = voice_.frames > 0;
        return DS_OK;
    }

    HRESULT Stop() override {
        if (HRESULT fault = PlatformFault(FaultPoint::kStop)) return fault;
        AudioLock lock;
        voice_.playing = false;
        return DS_OK;
    }

    HRESULT SetCurrentPosition(DWORD position) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kSetCurrentPosition)) return fault;
        if (position >= size_) return DSERR_INVALIDPARAM;
        AudioLock lock;
        // Rounds down to a block: byte 10 with 4-byte blocks is frame 2. A position in a partial
        // last block gives a frame equal to voice_.frames, which the mixer wraps when looping and
        // otherwise treats as the end.
        voice_.frame = position / (DWORD)voice_.blockAlign;
        voice_.remainder = 0;
        return DS_OK;
    }

    HRESULT GetStatus(LPDWORD status) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kGetStatus)) return fault;
        if (!status) return DSERR_INVALIDPARAM;
        // The mixer clears playing itself when a voice ends, so the flags are read under the lock.
        AudioLock lock;
        *status = SeamSoundStatus(
            voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0);
        return DS_OK;
    }

    HRESULT SetPan(LONG pan) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kSetPan)) return fault;
        if (!(caps_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        AudioLock lock;
        pan_ = pan;
        // Both settings go in, so a new pan keeps the volume. Pan -1000 leaves the left gain alone
        // and multiplies the right by 10^(-1000/2000), about 0.32.
        MixerSetGains(&voice_, volume_, pan_);
        return DS_OK;
    }

    // Needs no lock: the mixer works from the gains in voice_, not from pan_.
    HRESULT GetPan(LPLONG pan) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kGetPan)) return fault;
        if (!(caps_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (!pan) return DSERR_INVALIDPARAM;
        *pan = pan_;
        return DS_OK;
    }

    HRESULT SetVolume(LONG volume) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kSetVolume)) return fault;
        if (!(caps_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        AudioLock lock;
        volume_ = volume;
        MixerSetGains(&voice_, volume_, pan_);
        return DS_OK;
    }

    HRESULT GetVolume(LPLONG volume) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kGetVolume)) return fault;
        if (!(caps_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (!volume) return DSERR_INVALIDPARAM;
        *volume = volume_;
        return DS_OK;
    }

    HRESULT SetFrequency(DWORD frequency) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kSetFrequency)) return fault;
        if (!(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        // Replaced before the range check, which 0 would fail; rate_ passed the same limits in
        // SampleKindOf.
        if (frequency == DSBFREQUENCY_ORIGINAL) frequency = rate_;
        if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
        AudioLock lock;
        voice_.frequency = frequency;
        return DS_OK;
    }

    HRESULT GetFrequency(LPDWORD frequency) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kGetFrequency)) return fault;
        if (!(caps_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
        if (!frequency) return DSERR_INVALIDPARAM;
        AudioLock lock;
        *frequency = voice_.frequency;
        return DS_OK;
    }

private:
    // Compares length with the bytes left instead of adding it to the pointer, so a huge length
    // cannot overflow. The address just past the end is accepted only with length 0.
    bool Inside(LPVOID part, DWORD length) const {
        const uint8_t* p = static_cast<const uint8_t*>(part);
        if (!p) return false;
        if (p < data_.get() || p > data_.get() + size_) return false;
        return length <= (DWORD)(data_.get() + size_ - p);
    }

    std::unique_ptr<uint8_t[]> data_;
    DWORD size_;
    DWORD caps_;
    DWORD rate_;  // the format's own rate, which frequency 0 returns to
    LONG volume_ = 0;
    LONG pan_ = 0;
    MixVoice voice_;
};

class DirectSound final : public Counted<IDirectSound> {
public:
    // s_openDevices is not raised here but in DirectSoundCreate, once construction has succeeded;
    // the destructor lowers it.
    DirectSound() { g_live.directSounds++; }

    ~DirectSound() override {
        g_live.directSounds--;
        // Buffers made from this device stay valid; with no device left they just go unheard.
        if (--s_openDevices == 0) SeamCloseAudio();
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        if (HRESULT fault = PlatformFault(FaultPoint::kSoundSetCooperativeLevel)) return fault;
        // Any level lets buffers play here: the mixer never changes the output's format.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        return DS_OK;
    }

    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer, IUnknown* outer) override {
        if (!buffer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        if (HRESULT fault = PlatformFault(FaultPoint::kCreateSoundBuffer)) return fault;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (!desc || desc->dwSize != DSBUFFERDESC_SIZE) return DSERR_INVALIDPARAM;
        // The primary buffer is the device's own; only secondary buffers are made here.
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return DSERR_INVALIDPARAM;
        if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
        SampleKind kind;
        if (!SampleKindOf(desc->lpwfxFormat, &kind)) return DSERR_BADFORMAT;

        DWORD size = desc->dwBufferBytes;
        std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size]);
        if (!data) return DSERR_OUTOFMEMORY;
        // Silence until written: 8-bit samples are unsigned, centred on 128.
        memset(data.get(), kind == SampleKind::kUnsigned8 ? 0x80 : 0, size);
        *buffer =
            new (std::nothrow) SoundBuffer(std::move(data), size, desc->dwFlags, *desc->lpwfxFormat, kind);
        return *buffer ? DS_OK : DSERR_OUTOFMEMORY;
    }
};

}  // namespace

HRESULT DirectSoundCreate(LPGUID device, LPDIRECTSOUND* directSound, IUnknown* outer) {
    if (!directSound) return DSERR_INVALIDPARAM;
    *directSound = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kDirectSoundCreate)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (device) return DSERR_NODRIVER;  // only the default device exists
    if (s_openDevices == 0) {
        int rate = 0;
        if (!SeamOpenAudio(&rate)) return DSERR_NODRIVER;
        if (rate <= 0) {
            SeamCloseAudio();
            return DSERR_NODRIVER;
        }
        // The mixer's list may still hold voices of buffers that outlived an earlier device; a
        // changed rate rescales their remainders, so the audio thread is held off.
        AudioLock lock;
        MixerSetRate(rate);
    }
    *directSound = new (std::nothrow) DirectSound();
    if (!*directSound) {
        // The count is not yet raised, so zero means this call opened the output and must close
        // it.
        if (s_openDevices == 0) SeamCloseAudio();
        return DSERR_OUTOFMEMORY;
    }
    s_openDevices++;
    return DS_OK;
}
