// mixer.cpp -- sums every playing voice into 16-bit stereo at the output rate: linear
// interpolation, volume and pan gains, the player's master volume and mute, clamping. Allocates
// nothing while mixing.
#include "platform/core/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include "platform/hosts/services.h"

namespace {

// Every live sound buffer's voice, playing or not. Never destroyed, so that an audio thread still
// mixing while the process runs its exit handlers finds it intact.
std::vector<MixVoice*>& s_voices = *new std::vector<MixVoice*>;
uint32_t s_rate = 0;
std::atomic<bool> s_focus{true};
// The player's own: read by the audio thread, set by the engine's.
std::atomic<int> s_masterVolume{100};
std::atomic<bool> s_muted{false};

constexpr int kChunkFrames = 256;

// Never true, but only once K is known: lets a static_assert name a kind that no branch handles.
// Only those asserts use it, and compilers that drop the branches they discard call it unused.
template <SampleKind K>
[[maybe_unused]] constexpr bool kNoSuchKind = false;

template <SampleKind K>
inline float Decode(const uint8_t* p) {
    if constexpr (K == SampleKind::kUnsigned8) {
        return (float)((int)p[0] - 128) * 256.0f;
    } else if constexpr (K == SampleKind::kSigned16) {
        return (float)(int16_t)(uint16_t)(p[0] | (p[1] << 8));
    } else if constexpr (K == SampleKind::kSigned24) {
        int32_t v = (int32_t)((uint32_t)p[0] << 8 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 24);
        return (float)v * (1.0f / 65536.0f);  // the top 16 of the 32 bits
    } else if constexpr (K == SampleKind::kFloat32) {
        float f;
        memcpy(&f, p, sizeof f);
        if (!std::isfinite(f)) f = 0.0f;  // NaN or infinity in a file must not poison the sum
        return f * 32768.0f;
    } else {
        static_assert(kNoSuchKind<K>, "a sample kind that Decode cannot read");
    }
}

// Bytes per sample of each kind. Every kind is listed and there is no default: a new kind left
// out here fails to compile where the mixer is made for it.
template <SampleKind K>
constexpr int SampleBytes() {
    if constexpr (K == SampleKind::kUnsigned8) {
        return 1;
    } else if constexpr (K == SampleKind::kSigned16) {
        return 2;
    } else if constexpr (K == SampleKind::kSigned24) {
        return 3;
    } else if constexpr (K == SampleKind::kFloat32) {
        return 4;
    } else {
        static_assert(kNoSuchKind<K>, "a sample kind without a size");
    }
}

// Adds frames of one voice into acc (interleaved left, right); stops the voice at its end unless
// it loops.
template <SampleKind K, int C>
void MixVoiceInto(MixVoice& v, float* acc, int frames) {
    if (v.frames == 0) {
        v.playing = false;
        return;
    }
    const uint32_t rate = s_rate;
    const uint32_t whole = v.frequency / rate;
    const uint32_t part = v.frequency % rate;
    const float toFraction = 1.0f / (float)rate;
    const size_t stride = (size_t)v.blockAlign;
    for (int i = 0; i < frames; i++) {
        if (v.frame >= v.frames) {  // a position set into the tail past the last whole frame
            if (!v.looping) break;
            v.frame %= v.frames;
        }
        uint32_t next = v.frame + 1;
        if (next >= v.frames) next = v.looping ? 0 : v.frame;
        const uint8_t* a = v.data + v.frame * stride;
        const uint8_t* b = v.data + next * stride;
        const float t = (float)v.remainder * toFraction;
        float a0 = Decode<K>(a), b0 = Decode<K>(b);
        float left = a0 + (b0 - a0) * t;
        float right = left;
        if constexpr (C == 2) {
            float a1 = Decode<K>(a + SampleBytes<K>()), b1 = Decode<K>(b + SampleBytes<K>());
            right = a1 + (b1 - a1) * t;
        }
        acc[2 * i] += left * v.gainLeft;
        acc[2 * i + 1] += right * v.gainRight;

        v.frame += whole;
        v.remainder += part;
        if (v.remainder >= rate) {
            v.remainder -= rate;
            v.frame++;
        }
        if (v.frame >= v.frames) {
            if (!v.looping) break;
            v.frame %= v.frames;
        }
    }
    if (v.frame >= v.frames && !v.looping) {
        v.playing = false;
        v.frame = 0;
        v.remainder = 0;
    }
}

template <SampleKind K>
void MixKind(MixVoice& v, float* acc, int frames) {
    if (v.channels == 2)
        MixVoiceInto<K, 2>(v, acc, frames);
    else
        MixVoiceInto<K, 1>(v, acc, frames);
}

void MixVoiceChunk(MixVoice& v, float* acc, int frames) {
    switch (v.kind) {
        case SampleKind::kUnsigned8:
            MixKind<SampleKind::kUnsigned8>(v, acc, frames);
            break;
        case SampleKind::kSigned16:
            MixKind<SampleKind::kSigned16>(v, acc, frames);
            break;
        case SampleKind::kSigned24:
            MixKind<SampleKind::kSigned24>(v, acc, frames);
            break;
        case SampleKind::kFloat32:
            MixKind<SampleKind::kFloat32>(v, acc, frames);
            break;
    }
}

// Rounded as lrintf rounds (the current rounding mode: to nearest, ties to even), but inline:
// lrintf is a call into the C library for every sample, which was most of the mixing's cost.
inline int16_t Clamp16(float x) {
    x = std::min(32767.0f, std::max(-32768.0f, x));
#if defined(__SSE__) || defined(_M_X64)
    return (int16_t)_mm_cvtss_si32(_mm_set_ss(x));
#else
    return (int16_t)lrintf(x);
#endif
}

float Gain(int32_t hundredths) {
    if (hundredths <= -10000) return 0.0f;  // the bottom of the range is silence, not -100 dB
    if (hundredths >= 0) return 1.0f;
    return (float)std::pow(10.0, hundredths / 2000.0);
}

}  // namespace

void MixerSetRate(int rate) {
    uint32_t newRate = rate > 0 ? (uint32_t)rate : 0;
    // Remainders count in parts of the old rate; rescale them so positions survive the change.
    if (s_rate != 0 && newRate != 0 && newRate != s_rate) {
        for (MixVoice* v : s_voices) v->remainder = (uint32_t)((uint64_t)v->remainder * newRate / s_rate);
    }
    s_rate = newRate;
}

int MixerRate() {
    return (int)s_rate;
}

void MixerSetFocus(bool focus) {
    s_focus.store(focus, std::memory_order_relaxed);
}

void MixerAdd(MixVoice* voice) {
    s_voices.push_back(voice);
}

void MixerRemove(MixVoice* voice) {
    s_voices.erase(std::remove(s_voices.begin(), s_voices.end(), voice), s_voices.end());
}

void MixerSetGains(MixVoice* voice, int32_t volume, int32_t pan) {
    float gain = Gain(volume);
    voice->gainLeft = gain * (pan > 0 ? Gain(-pan) : 1.0f);
    voice->gainRight = gain * (pan < 0 ? Gain(pan) : 1.0f);
}

void PlatformMixAudio(int16_t* out, int frames) {
    if (!out || frames <= 0) return;
    // Silence, most of the time: nothing to add up or convert.
    bool any = false;
    if (s_rate != 0)
        for (const MixVoice* v : s_voices) any = any || v->playing;
    if (!any) {
        std::memset(out, 0, sizeof *out * 2 * (size_t)frames);
        return;
    }
    float acc[2 * kChunkFrames];
    float unheard[2 * kChunkFrames];  // where voices muted by the lost focus go on playing
    const bool focus = s_focus.load(std::memory_order_relaxed);
    // Muted, the voices still play (their positions advance) and nothing is heard.
    const float master = s_muted.load(std::memory_order_relaxed)
                             ? 0.0f
                             : (float)s_masterVolume.load(std::memory_order_relaxed) / 100.0f;
    while (frames > 0) {
        int n = std::min(frames, kChunkFrames);
        std::fill(acc, acc + 2 * n, 0.0f);
        if (!focus) std::fill(unheard, unheard + 2 * n, 0.0f);
        if (s_rate != 0)
            for (MixVoice* v : s_voices)
                if (v->playing) MixVoiceChunk(*v, focus || v->globalFocus ? acc : unheard, n);
        for (int i = 0; i < 2 * n; i++) out[i] = Clamp16(acc[i] * master);
        out += 2 * n;
        frames -= n;
    }
}

void PlatformSetMasterVolume(int percent) {
    s_masterVolume.store(std::min(100, std::max(0, percent)), std::memory_order_relaxed);
}

int PlatformMasterVolume() {
    return s_masterVolume.load(std::memory_order_relaxed);
}

void PlatformSetMuted(bool muted) {
    s_muted.store(muted, std::memory_order_relaxed);
}

bool PlatformMuted() {
    return s_muted.load(std::memory_order_relaxed);
}
