// mixer_test.cpp -- the sound device and its buffers, heard through the mixer by pulling samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/files.h"
#include "tests/support/platform_setup.h"

namespace {

// Checks a DirectSound device and its buffers by what comes out of the mixer: a test fills buffers
// with known waveforms, starts them, pulls a chosen number of output frames and compares the
// samples. Time passes for the sounds only as frames are pulled, so results are exact and need no
// waiting. The helpers build wave formats and sample bytes; the fixture opens the device at this
// output rate, keeps the buffers it makes and at the end requires that no device or buffer is left
// alive. Pulled audio is interleaved stereo, so frame i has its left sample at 2 * i and its right
// one at 2 * i + 1.
constexpr int kOutputRate = 44100;

WAVEFORMATEX Format(WORD tag, int channels, int rate, int bits) {
    WAVEFORMATEX f = {};
    f.wFormatTag = tag;
    f.nChannels = (WORD)channels;
    f.nSamplesPerSec = (DWORD)rate;
    // Integer division: 4-bit mono gives a block of 0 bytes and 12-bit mono gives 1, which is good
    // enough for the formats that are meant to be refused.
    f.nBlockAlign = (WORD)(channels * bits / 8);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    f.wBitsPerSample = (WORD)bits;
    return f;
}

// A WAVE_FORMAT_EXTENSIBLE block: the 18 bytes, then valid bits, channel mask and sub-format.
struct Extensible {
    WAVEFORMATEX head;
    // WAVEFORMATEX is packed to 18 bytes, so these 22 follow it directly and the whole block is 40
    // bytes. The head must stay the first member, because the block is also passed around as a
    // pointer to a WAVEFORMATEX.
    BYTE extra[22];
};

Extensible ExtensibleFormat(WORD subFormat, int channels, int rate, int bits) {
    Extensible e = {};
    e.head = Format(WAVE_FORMAT_EXTENSIBLE, channels, rate, bits);
    // Counts the bytes after the head. A plain Format leaves it 0, which the refusal test uses for
    // an extensible format that lacks its extra bytes.
    e.head.cbSize = 22;
    // Bytes 0 and 1 hold the valid bits, 2 to 5 the channel mask and 6 onwards the sub-format.
    // Only the first two bytes of the sub-format are set, low byte first; the rest stay zero.
    e.extra[0] = (BYTE)bits;
    e.extra[6] = (BYTE)subFormat;
    e.extra[7] = (BYTE)(subFormat >> 8);
    return e;
}

Bytes Mono16(const std::vector<int>& values) {
    Bytes out;
    // Values must fit in 16 signed bits, since the cast would quietly turn 40000 into -25536. The
    // values are written in order, so a list of left, right pairs serves as stereo data too.
    for (int v : values) Put16(out, (uint16_t)(int16_t)v);
    return out;
}

std::vector<int> Constant(int frames, int value) {
    return std::vector<int>((size_t)frames, value);
}

class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the device is created, so that there is an audio output to open and the
        // frame counts in the tests can rely on its rate.
        TestSetAudio(true, kOutputRate);
        ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    }
    void TearDown() override {
        // Releases what Make recorded. A test that calls CreateSoundBuffer itself has to release
        // its own buffers, or the live counts below fail.
        for (IDirectSoundBuffer* b : made) b->Release();
        // Null when SetUp failed or when a test has released the device itself and cleared the
        // pointer.
        if (device) device->Release();
        PlatformLiveCounts live = PlatformLiveObjects();
        EXPECT_EQ(live.soundBuffers, 0);
        EXPECT_EQ(live.directSounds, 0);
    }

    // Creates a buffer exactly as large as the data and copies the data in. The fixture owns the
    // result, so callers must not release it. The default flags include the volume, pan and
    // frequency controls that the tests use; a buffer made without them refuses those setters.
    IDirectSoundBuffer* Make(const void* format, const Bytes& data, DWORD flags = 0xE2) {
        DSBUFFERDESC desc = {DSBUFFERDESC_SIZE, flags, (DWORD)data.size(), 0,
                             const_cast<WAVEFORMATEX*>(static_cast<const WAVEFORMATEX*>(format))};
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
        if (!buffer) return nullptr;
        // Recorded before it is filled, so the buffer is still released in TearDown if the copy
        // fails.
        made.push_back(buffer);
        Fill(buffer, data);
        return buffer;
    }
    IDirectSoundBuffer* Make16(const std::vector<int>& values, int rate = kOutputRate) {
        WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 1, rate, 16);
        return Make(&f, Mono16(values));
    }
    static void Fill(IDirectSoundBuffer* buffer, const Bytes& data) {
        LPVOID p1 = nullptr, p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        ASSERT_EQ(buffer->Lock(0, (DWORD)data.size(), &p1, &n1, &p2, &n2, 0), DS_OK);
        // A lock from offset 0 for the full size cannot wrap, so it must come back in one part;
        // the copy below relies on that and ignores the second part.
        ASSERT_EQ(n1, data.size());
        memcpy(p1, data.data(), data.size());
        ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
    }
    static DWORD Status(IDirectSoundBuffer* buffer) {
        // Starts at a value no test expects, so a GetStatus that writes nothing is not mistaken
        // for 0, a stopped buffer.
        DWORD status = 99;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }
    // How many frames, from the start, are not silent in both channels.
    static int SoundingFrames(const std::vector<int16_t>& out) {
        // Remembers the last frame with sound, so silence at the start or in a gap still counts
        // towards the length. Starting at -1 makes an all-silent result come out as 0.
        int last = -1;
        for (size_t i = 0; i < out.size() / 2; i++)
            if (out[2 * i] != 0 || out[2 * i + 1] != 0) last = (int)i;
        return last + 1;
    }

    IDirectSound* device = nullptr;
    std::vector<IDirectSoundBuffer*> made;
};

TEST_F(Mixer, SilenceWhenNothingPlays) {
    Make16(Constant(100, 5000));  // present but never started
    std::vector<int16_t> out = TestMixAudio(300);
    EXPECT_EQ(out.size(), 600u);  // two samples a frame
    EXPECT_EQ(SoundingFrames(out), 0);
    EXPECT_TRUE(TestMixAudio(0).empty());
}

TEST_F(Mixer, PlayedOnceLastsItsLengthAtTheOutputRateThenStops) {
    IDirectSoundBuffer* b = Make16(Constant(1000, 10000), 22050);
    ASSERT_EQ(b->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    std::vector<int16_t> out = TestMixAudio(2500);
    EXPECT_EQ(SoundingFrames(out), 2000);  // 1000 frames at 22050 become 2000 at 44100
    EXPECT_EQ(out[0], 10000);
    EXPECT_EQ(out[1], 10000);
    // Output frame 1999 falls at source position 999.5, after the last source frame. It must still
    // be at full level, so the end of a sound is not blended towards silence.
    EXPECT_EQ(out[2 * 1999], 10000);
    EXPECT_EQ(Status(b), 0u);
    // Ended on its own, the buffer is back at 0: the next Play is heard whole.
    b->Play(0, 0, 0);
    // A position left at the end would give 0 frames here.
    EXPECT_EQ(SoundingFrames(TestMixAudio(2500)), 2000);
}

TEST_F(Mixer, ResamplesByLinearInterpolation) {
    std::vector<int> ramp;
    for (int i = 0; i < 50; i++) ramp.push_back(i * 400);
    IDirectSoundBuffer* b = Make16(ramp, 22050);
    b->Play(0, 0, 0);
    // Each output frame moves half a source frame, so frame 97 falls at 48.5, between 19200 and
    // 19600, and must be 19400. The pull ends at 98 because frame 99 would fall at 49.5, with no
    // following source frame to blend with.
    std::vector<int16_t> out = TestMixAudio(98);
    for (int i = 0; i < 98; i++) EXPECT_NEAR(out[2 * i], i * 200, 1) << "frame " << i;
}

TEST_F(Mixer, PositionStaysExactOverLongSounds) {
    // 20 s at 32000 make exactly 882000 frames at 44100; a rounded step would gain or lose one.
    IDirectSoundBuffer* b = Make16(Constant(32000 * 20, 3000), 32000);
    b->Play(0, 0, 0);
    int sounding = 0;
    // Each pull is 176400 frames, so five of them make exactly 882000. The sixth must be silent
    // and is there to catch a surplus frame. Pulling in pieces also checks that the fraction of a
    // position carries over from one pull to the next.
    for (int i = 0; i < 6; i++) sounding += SoundingFrames(TestMixAudio(kOutputRate * 4));
    EXPECT_EQ(sounding, 882000);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(Mixer, VolumeIsAnAttenuationInHundredthsOfADecibel) {
    IDirectSoundBuffer* b = Make16(Constant(1000, 20000));
    struct Case {
        LONG volume;
        // The gain is 10 to the power of volume / 2000: -600 gives 10^-0.3, about 0.5012. At
        // -10000 it is 0.00001, which leaves 0.2 of a sample from 20000, within the tolerance of
        // silence.
        double gain;
    } cases[] = {{0, 1.0}, {-600, 0.5012}, {-2000, 0.1}, {-10000, 0.0}};
    for (const Case& c : cases) {
        ASSERT_EQ(b->SetVolume(c.volume), DS_OK);
        // 1 is not a legal volume, so a GetVolume that writes nothing is noticed.
        LONG back = 1;
        b->GetVolume(&back);
        EXPECT_EQ(back, c.volume);
        // Only 10 of the 1000 frames are pulled per case, so the buffer is still playing from the
        // case before and is rewound here.
        b->SetCurrentPosition(0);
        b->Play(0, 0, 0);
        std::vector<int16_t> out = TestMixAudio(10);
        EXPECT_NEAR(out[0], 20000 * c.gain, 2) << c.volume;
        EXPECT_NEAR(out[1], 20000 * c.gain, 2) << c.volume;
    }
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetVolume(-10001), DSERR_INVALIDPARAM);
    LONG back = 1;
    b->GetVolume(&back);
    // The refused values must leave the last accepted volume in place.
    EXPECT_EQ(back, -10000);
}

// The player's master volume scales the whole output after the buffers' own volumes; the mute
// silences it while every sound plays on (the ramp after the mute is where it would be without
// it). Measured on a sound whose sum would clip at full volume,
// so that a volume applied after the clamp (a loud mix kept distorted) is caught.
TEST_F(Mixer, MasterVolumeScalesTheWholeMixAndMuteSilencesItWhileSoundsPlayOn) {
    std::vector<int> ramp;
    for (int i = 0; i < 1000; i++) ramp.push_back(i * 10);
    IDirectSoundBuffer* quiet = Make16(ramp);
    IDirectSoundBuffer* loud = Make16(Constant(1000, 30000));
    IDirectSoundBuffer* louder = Make16(Constant(1000, 30000));
    ASSERT_EQ(quiet->SetVolume(-600), DS_OK);  // half as loud: the buffer's own volume stays
    quiet->Play(0, 0, DSBPLAY_LOOPING);
    struct Case {
        int volume;
        bool muted;
        bool loudToo;
        // The gain expected after the requested volume is limited to 0..100, so 150 acts as 100
        // and -5 as 0.
        double gain;
    } cases[] = {{100, false, false, 1.0}, {50, false, false, 0.5}, {10, false, false, 0.1},
                 {0, false, false, 0.0},   {100, true, false, 0.0}, {50, false, true, 0.5},
                 {150, false, false, 1.0}, {-5, false, false, 0.0}};
    // Where the looping ramp should be, counted over all cases, the muted one included. If muting
    // paused the sounds, the cases after it would be 100 frames behind.
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << (c.muted ? " muted" : "")
                                        << (c.loudToo ? " with two loud sounds" : ""));
        PlatformSetMasterVolume(c.volume);
        PlatformSetMuted(c.muted);
        EXPECT_EQ(PlatformMasterVolume(), std::min(100, std::max(0, c.volume)));
        EXPECT_EQ(PlatformMuted(), c.muted);
        if (c.loudToo) {
            loud->SetCurrentPosition(0), loud->Play(0, 0, DSBPLAY_LOOPING);
            louder->SetCurrentPosition(0), louder->Play(0, 0, DSBPLAY_LOOPING);
        }
        std::vector<int16_t> out = TestMixAudio(100);
        double sum = 0, expected = 0;
        for (int i = 0; i < 100; i++) {
            // The mix before master volume and clamp. In the loud case it starts at 0.5012 * 5000
            // + 60000, about 62506, and half of that, 31253, fits in a sample. Clamping first
            // would give about 16383 instead.
            double own = 0.5012 * ((frame + i) % 1000) * 10 + (c.loudToo ? 60000 : 0);
            expected += std::fabs(std::min(32767.0, own * c.gain));
            sum += std::fabs(out[2 * i]);
            ASSERT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        }
        // Compares averages over the 100 frames, so the rounding of single samples stays within
        // the tolerance.
        EXPECT_NEAR(sum / 100, expected / 100, 2.0);
        // Stopped so that the following cases hear the ramp alone again.
        if (c.loudToo) loud->Stop(), louder->Stop();
        frame += 100;
    }
    // Volume and mute are set on the platform and not on a buffer, so they are put back to full
    // and unmuted for whatever is mixed next.
    PlatformSetMasterVolume(100);
    PlatformSetMuted(false);
}

// The sum is rounded to the nearest sample, a half to the even one, as the platform rounds by
// default: at half the master volume each odd sample lands on a half, and none is cut toward zero.
TEST_F(Mixer, TheMixIsRoundedToTheNearestSampleAndAHalfToTheEvenOne) {
    // What is heard is half the sample, rounded. 3 gives 1.5 and must become 2, where cutting
    // would give 1; 5 gives 2.5 and must become 2, where rounding halves up would give 3. Near the
    // top, 32767 gives 16383.5 and becomes 16384.
    const struct {
        int sample;
        int16_t heard;
    } cases[] = {{1, 0},   {3, 2},   {5, 2}, {7, 4},           {-1, 0},        {-3, -2},
                 {-5, -2}, {-7, -4}, {2, 1}, {-32768, -16384}, {32767, 16384}, {32765, 16382}};
    std::vector<int> samples;
    for (const auto& c : cases) samples.push_back(c.sample);
    IDirectSoundBuffer* buffer = Make16(samples);
    ASSERT_NE(buffer, nullptr);
    PlatformSetMasterVolume(50);
    buffer->Play(0, 0, 0);
    std::vector<int16_t> out = TestMixAudio((int)samples.size());
    // Restored before the checks, so a failing assertion that leaves the test early does not leave
    // the volume at half.
    PlatformSetMasterVolume(100);
    ASSERT_EQ(out.size(), 2 * samples.size());
    for (size_t i = 0; i < samples.size(); i++) {
        EXPECT_EQ(out[2 * i], cases[i].heard) << "sample " << cases[i].sample;
        EXPECT_EQ(out[2 * i + 1], cases[i].heard) << "sample " << cases[i].sample;
    }
}

TEST_F(Mixer, PanAttenuatesTheOtherSide) {
    struct Case {
        LONG pan;
        double left, right;
    } cases[] = {{0, 1, 1}, {-10000, 1, 0}, {10000, 0, 1}, {-600, 1, 0.5012}, {2000, 0.1, 1}};
    IDirectSoundBuffer* mono = Make16(Constant(1000, 20000));
    // A stereo source keeps its two channels apart and is panned channel by channel.
    WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 2, kOutputRate, 16);
    // Six values read as pairs make three stereo frames, each with 10000 on the left and -20000 on
    // the right. Different sizes and signs would show swapped or blended channels.
    IDirectSoundBuffer* stereo = Make(&f, Mono16({10000, -20000, 10000, -20000, 10000, -20000}));
    for (const Case& c : cases) {
        ASSERT_EQ(mono->SetPan(c.pan), DS_OK);
        ASSERT_EQ(stereo->SetPan(c.pan), DS_OK);
        mono->SetCurrentPosition(0);
        mono->Play(0, 0, 0);
        std::vector<int16_t> out = TestMixAudio(1);
        EXPECT_NEAR(out[0], 20000 * c.left, 2) << c.pan;
        EXPECT_NEAR(out[1], 20000 * c.right, 2) << c.pan;
        // Stopped before the other buffer plays, since the two would otherwise be added together.
        mono->Stop();
        stereo->SetCurrentPosition(0);
        stereo->Play(0, 0, 0);
        out = TestMixAudio(1);
        EXPECT_NEAR(out[0], 10000 * c.left, 2) << c.pan;
        EXPECT_NEAR(out[1], -20000 * c.right, 2) << c.pan;
        stereo->Stop();
    }
    EXPECT_EQ(mono->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(mono->SetPan(-10001), DSERR_INVALIDPARAM);
    LONG pan = 0;
    mono->GetPan(&pan);
    // The last accepted pan of the loop; the refused values have not replaced it.
    EXPECT_EQ(pan, 2000);
}

TEST_F(Mixer, FrequencyChangesSpeedAlsoWhilePlaying) {
    IDirectSoundBuffer* b = Make16(Constant(1000, 8000));
    ASSERT_EQ(b->SetFrequency(22050), DS_OK);
    b->Play(0, 0, 0);
    EXPECT_EQ(SoundingFrames(TestMixAudio(3000)), 2000);  // half the rate, twice as long

    // The buffer has run to its end by now, so the next Play starts again from frame 0.
    ASSERT_EQ(b->SetFrequency(0), DS_OK);  // back to the format's own rate
    DWORD hz = 0;
    b->GetFrequency(&hz);
    EXPECT_EQ(hz, 44100u);
    b->Play(0, 0, 0);
    EXPECT_EQ(SoundingFrames(TestMixAudio(500)), 500);
    // Changed in the middle of the sound without a new Play: the position reached is kept and only
    // the step from there on changes.
    b->SetFrequency(22050);  // the last 500 source frames now take 1000
    EXPECT_EQ(SoundingFrames(TestMixAudio(1500)), 1000);

    EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(200000), DS_OK);
}

TEST_F(Mixer, LoudSoundsTogetherClampInsteadOfWrapping) {
    IDirectSoundBuffer* up = Make16(Constant(100, 30000));
    IDirectSoundBuffer* up2 = Make16(Constant(100, 30000));
    IDirectSoundBuffer* down = Make16(Constant(100, -30000));
    IDirectSoundBuffer* down2 = Make16(Constant(100, -30000));
    up->Play(0, 0, 0);
    up2->Play(0, 0, 0);
    std::vector<int16_t> out = TestMixAudio(10);
    // The sum is 60000, which would wrap to -5536 in 16 bits.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    up->Stop();
    up2->Stop();
    down->Play(0, 0, 0);
    down2->Play(0, 0, 0);
    out = TestMixAudio(10);
    EXPECT_EQ(out[0], -32768);
    // Sounds that cancel out sum to nothing.
    down2->Stop();
    // One sound of each sign is now playing. Both have frames left, as only 10 of their 100 have
    // been used, and resume where they stopped.
    up->Play(0, 0, 0);
    out = TestMixAudio(10);
    EXPECT_EQ(out[0], 0);
}

TEST_F(Mixer, LoopingGoesOnUntilStopped) {
    IDirectSoundBuffer* b = Make16(Constant(100, 7000));
    ASSERT_EQ(b->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    std::vector<int16_t> out = TestMixAudio(1000);
    EXPECT_EQ(SoundingFrames(out), 1000);
    EXPECT_EQ(out[2 * 999], 7000);
    // Play on a playing buffer changes only the flags: it goes on from where it is and now ends.
    b->Play(0, 0, 0);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    // The 1000 frames made ten whole passes, so the position is 0 again and one full pass of 100
    // remains: 100 - 0.
    EXPECT_EQ(SoundingFrames(TestMixAudio(1000)), 100 - 1000 % 100);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(Mixer, StopKeepsThePositionAndPlayResumes) {
    std::vector<int> ramp;
    for (int i = 0; i < 100; i++) ramp.push_back(100 + i * 10);
    IDirectSoundBuffer* b = Make16(ramp);
    b->Play(0, 0, 0);
    TestMixAudio(30);
    b->Stop();
    EXPECT_EQ(Status(b), 0u);
    // Pulling while stopped must not move the position; the resumed sound below starts at frame
    // 30, not 40.
    EXPECT_EQ(SoundingFrames(TestMixAudio(10)), 0);
    b->Play(0, 0, 0);
    std::vector<int16_t> out = TestMixAudio(1);
    EXPECT_EQ(out[0], 100 + 30 * 10);
    // Done while the buffer plays, so the next pull must jump there without another Play.
    b->SetCurrentPosition(20);  // bytes: frame 10
    out = TestMixAudio(1);
    EXPECT_EQ(out[0], 100 + 10 * 10);
    // The 100 frames take 200 bytes, so 200 is the first offset past the end; a position has to
    // lie inside the buffer.
    EXPECT_EQ(b->SetCurrentPosition(200), DSERR_INVALIDPARAM);
}

// The same waveform in every sample format the mixer plays: values that every width holds exactly.
// The window's focus, as the platform learns it: from the host, each time the program looks at
// its messages.
void SetFocusSeen(bool focus) {
    TestSetFocus(focus);
    MSG msg;
    // The message itself is not wanted. PM_NOREMOVE leaves any waiting one in the queue, so the
    // call does no more than let the platform look.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

// Without the focus a buffer made without DSBCAPS_GLOBALFOCUS goes on playing unheard, and is
// heard again, further on, with the focus; a buffer with the flag is heard throughout.
TEST_F(Mixer, WithoutTheFocusOnlyGlobalFocusBuffersAreHeardAndTheRestPlayOn) {
    ASSERT_NE(MakeTestWindow(), nullptr);
    std::vector<int> ramp;
    for (int i = 0; i < 1000; i++) ramp.push_back(i * 10);
    IDirectSoundBuffer* normal = Make16(ramp);  // the bank's flags: no global focus
    WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 16);
    // A small constant that can be told apart from the others in the sum: 3 alone means only this
    // buffer is heard.
    IDirectSoundBuffer* global = Make(&f, Mono16(Constant(1000, 3)), 0xE2 | DSBCAPS_GLOBALFOCUS);
    // 150 frames outlast the focused pull of 100 and end halfway through the unfocused one.
    IDirectSoundBuffer* ending = Make16(Constant(150, 5000));
    normal->Play(0, 0, DSBPLAY_LOOPING);
    global->Play(0, 0, DSBPLAY_LOOPING);
    ending->Play(0, 0, 0);

    std::vector<int16_t> focused = TestMixAudio(100);
    EXPECT_EQ(focused[2 * 10], 100 + 3 + 5000);
    SetFocusSeen(false);
    std::vector<int16_t> unfocused = TestMixAudio(100);
    for (int i = 0; i < 100; i++) ASSERT_EQ(unfocused[2 * i], 3) << "frame " << i;
    EXPECT_EQ(Status(normal), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_EQ(Status(ending), 0u);  // it reached its end unheard
    SetFocusSeen(true);
    std::vector<int16_t> back = TestMixAudio(100);
    // 100 frames were played with the focus and 100 without it, so the ramp stands at 200 * 10. A
    // buffer paused by the loss of focus would give 1000.
    EXPECT_EQ(back[0], 2000 + 3);  // the ramp went on: frame 200
    EXPECT_EQ(back[2 * 99], 2990 + 3);
}

TEST_F(Mixer, EveryFormatDecodesToTheSameWaveform) {
    // Multiples of 256 lose nothing in 8 bits, and the list includes the lowest 16-bit value,
    // -32768. The last value is not zero, so the sounding length comes out as the full six frames.
    const std::vector<int> wave = {0, 256 * 100, -256 * 128, 256 * 127, -256 * 5, 256 * 64};
    Bytes u8, s16, s24, f32;
    for (int v : wave) {
        // 8-bit samples are unsigned around 128: -32768 is stored as 0, silence as 128 and 256 *
        // 127 as 255.
        u8.push_back((uint8_t)(v / 256 + 128));
        Put16(s16, (uint16_t)(int16_t)v);
        // Moves the value up to 24 bits; its three bytes are then stored low byte first, the
        // lowest one being 0.
        uint32_t v24 = (uint32_t)(v * 256);
        s24.push_back((uint8_t)v24);
        s24.push_back((uint8_t)(v24 >> 8));
        s24.push_back((uint8_t)(v24 >> 16));
        // Full scale is 32768, a power of two, so the division is exact and -32768 becomes -1.0.
        float f = (float)v / 32768.0f;
        uint32_t bits;
        memcpy(&bits, &f, 4);
        Put32(f32, bits);
    }
    Bytes stereo16;  // the wave on the left, its negation on the right
    for (int v : wave) {
        Put16(stereo16, (uint16_t)(int16_t)v);
        // 32768 does not fit in 16 bits, so the negation of -32768 is stored as 32767. The
        // expected right channel below makes the same exception.
        Put16(stereo16, (uint16_t)(int16_t)(v == -32768 ? 32767 : -v));
    }
    WAVEFORMATEX f8 = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 8);
    WAVEFORMATEX f16 = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 16);
    WAVEFORMATEX f24 = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 24);
    WAVEFORMATEX ff = Format(WAVE_FORMAT_IEEE_FLOAT, 1, kOutputRate, 32);
    WAVEFORMATEX fs = Format(WAVE_FORMAT_PCM, 2, kOutputRate, 16);
    Extensible x16 = ExtensibleFormat(WAVE_FORMAT_PCM, 1, kOutputRate, 16);
    Extensible xf = ExtensibleFormat(WAVE_FORMAT_IEEE_FLOAT, 1, kOutputRate, 32);
    struct Case {
        const char* name;
        const void* format;
        const Bytes* data;
    } cases[] = {{"8-bit", &f8, &u8},
                 {"16-bit", &f16, &s16},
                 {"24-bit", &f24, &s24},
                 {"float", &ff, &f32},
                 {"extensible PCM", &x16, &s16},
                 {"extensible float", &xf, &f32},
                 {"16-bit stereo", &fs, &stereo16}};
    for (const Case& c : cases) {
        IDirectSoundBuffer* b = Make(c.format, *c.data);
        ASSERT_NE(b, nullptr) << c.name;
        b->Play(0, 0, 0);
        // The two extra frames show silence after the end and let the buffer stop by itself, so it
        // does not sound into the next case.
        std::vector<int16_t> out = TestMixAudio((int)wave.size() + 2);
        for (size_t i = 0; i < wave.size(); i++) {
            EXPECT_EQ(out[2 * i], wave[i]) << c.name << " frame " << i;
            int right = c.format == &fs ? (wave[i] == -32768 ? 32767 : -wave[i]) : wave[i];
            EXPECT_EQ(out[2 * i + 1], right) << c.name << " frame " << i;
        }
        EXPECT_EQ(SoundingFrames(out), (int)wave.size()) << c.name;
        EXPECT_EQ(Status(b), 0u) << c.name;
    }
}

TEST_F(Mixer, CreateSoundBufferRefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD size;
        DWORD descSize;
        HRESULT expected;
    };
    auto pcm = [](int channels, int rate, int bits) { return Format(WAVE_FORMAT_PCM, channels, rate, bits); };
    WAVEFORMATEX badAlign = pcm(2, 22050, 16);
    // Two 16-bit channels need 4 bytes a block; the other fields keep their matching values.
    badAlign.nBlockAlign = 2;
    // A bad descriptor or buffer size is answered with DSERR_INVALIDPARAM, a format that cannot be
    // played with DSERR_BADFORMAT. The last rows are at the accepted limits: rates of 100 and
    // 200000, and 7 bytes of 4-byte blocks.
    const Case cases[] = {
        {"dwSize 0", pcm(1, 22050, 16), 100, 0, DSERR_INVALIDPARAM},
        {"dwSize 36", pcm(1, 22050, 16), 100, 36, DSERR_INVALIDPARAM},
        {"size 0", pcm(1, 22050, 16), 0, DSBUFFERDESC_SIZE, DSERR_INVALIDPARAM},
        {"size below the smallest", pcm(1, 22050, 16), DSBSIZE_MIN - 1, DSBUFFERDESC_SIZE,
         DSERR_INVALIDPARAM},
        {"size beyond the largest", pcm(1, 22050, 16), DSBSIZE_MAX + 1, DSBUFFERDESC_SIZE,
         DSERR_INVALIDPARAM},
        {"ADPCM", Format(2, 1, 22050, 4), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"12-bit PCM", pcm(1, 22050, 12), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"32-bit PCM", pcm(1, 22050, 32), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"16-bit float", Format(WAVE_FORMAT_IEEE_FLOAT, 1, 22050, 16), 100, DSBUFFERDESC_SIZE,
         DSERR_BADFORMAT},
        {"no channels", pcm(0, 22050, 16), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"three channels", pcm(3, 22050, 16), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"rate 99", pcm(1, 99, 16), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"rate 200001", pcm(1, 200001, 16), 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"block align", badAlign, 100, DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"extensible without its extra bytes", Format(WAVE_FORMAT_EXTENSIBLE, 1, 22050, 16), 100,
         DSBUFFERDESC_SIZE, DSERR_BADFORMAT},
        {"rate 100", pcm(1, 100, 16), 100, DSBUFFERDESC_SIZE, DS_OK},
        {"rate 200000", pcm(2, 200000, 8), 100, DSBUFFERDESC_SIZE, DS_OK},
        {"a size that is no whole number of blocks", pcm(2, 22050, 16), 7, DSBUFFERDESC_SIZE, DS_OK},
    };
    for (const Case& c : cases) {
        WAVEFORMATEX format = c.format;
        DSBUFFERDESC desc = {c.descSize, 0xE2, c.size, 0, &format};
        // Starts as a non-null junk pointer, so the check below proves that a refused call clears
        // it.
        IDirectSoundBuffer* buffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), c.expected) << c.name;
        if (c.expected == DS_OK) {
            ASSERT_NE(buffer, nullptr) << c.name;
            // Not made through Make, so TearDown does not know of it and it is released here.
            buffer->Release();
        } else {
            EXPECT_EQ(buffer, nullptr) << c.name;
        }
    }
    // Extensible wrapping anything but PCM or float, no format, an outer object.
    Extensible adpcm = ExtensibleFormat(2, 1, 22050, 16);
    DSBUFFERDESC desc = {DSBUFFERDESC_SIZE, 0xE2, 100, 0, &adpcm.head};
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_BADFORMAT);
    desc.lpwfxFormat = nullptr;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(device->CreateSoundBuffer(nullptr, &buffer, nullptr), DSERR_INVALIDPARAM);
    WAVEFORMATEX format = pcm(1, 22050, 16);
    desc.lpwfxFormat = &format;
    EXPECT_EQ(device->CreateSoundBuffer(&desc, &buffer, device), CLASS_E_NOAGGREGATION);
    // Neither the refusals nor the accepted cases may leave a buffer behind.
    EXPECT_EQ(PlatformLiveObjects().soundBuffers, 0);
}

TEST_F(Mixer, AWholeBlockShortTailIsNeverPlayed) {
    WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 16);
    // 0x10, 0x27 is 10000 with the low byte first. The lone 0xFF is half a sample and must not be
    // heard.
    IDirectSoundBuffer* b = Make(&f, Bytes{0x10, 0x27, 0x10, 0x27, 0xFF});  // 2 frames and a byte
    b->Play(0, 0, 0);
    EXPECT_EQ(SoundingFrames(TestMixAudio(10)), 2);
    // Offset 4 is inside the 5 bytes and so is accepted, but no whole frame begins there.
    EXPECT_EQ(b->SetCurrentPosition(4), DS_OK);  // into the tail: playing it ends at once
    b->Play(0, 0, 0);
    EXPECT_EQ(SoundingFrames(TestMixAudio(10)), 0);
    EXPECT_EQ(Status(b), 0u);
}

TEST_F(Mixer, LockComesBackInTwoPartsPastTheEnd) {
    WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 8);
    IDirectSoundBuffer* b = Make(&f, Bytes(10, 0x80));
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // From offset 6 there are 4 bytes to the end, and the other 4 of the 8 continue at the start
    // of the buffer.
    ASSERT_EQ(b->Lock(6, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    EXPECT_EQ(n2, 4u);
    // The second part begins at offset 0, so the two pointers are 6 bytes apart.
    EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(p2), 6);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);

    ASSERT_EQ(b->Lock(2, 4, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 4u);
    // Both still hold values from the wrapped lock above, so a lock in one part has to clear them.
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(n2, 0u);
    b->Unlock(p1, n1, nullptr, 0);

    // DSBLOCK_ENTIREBUFFER ignores the byte count: all of the buffer, from the offset on.
    ASSERT_EQ(b->Lock(5, 1, &p1, &n1, &p2, &n2, 2), DS_OK);
    // From offset 5 the whole buffer is 5 bytes to the end and 5 from the start, whatever the
    // count of 1 says.
    EXPECT_EQ(n1, 5u);
    EXPECT_EQ(n2, 5u);
    b->Unlock(p1, n1, p2, n2);
    ASSERT_EQ(b->Lock(0, 1, &p1, &n1, &p2, &n2, 2), DS_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 0u);
    // Unlock must get back a range inside the buffer.
    EXPECT_EQ(b->Unlock(static_cast<BYTE*>(p1) + 4, 7, nullptr, 0), DSERR_INVALIDPARAM);
    b->Unlock(p1, n1, nullptr, 0);

    // Offset 10 is already past the last byte. The two calls after it ask for more than the buffer
    // holds and for nothing at all.
    EXPECT_EQ(b->Lock(10, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 11, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
}

TEST_F(Mixer, ControlsNotAskedForAreUnavailable) {
    WAVEFORMATEX f = Format(WAVE_FORMAT_PCM, 1, kOutputRate, 16);
    // Asks for none of the controls, so each setter must be refused although its value is in
    // range. The buffer still plays.
    IDirectSoundBuffer* b = Make(&f, Mono16(Constant(10, 100)), DSBCAPS_STATIC);
    EXPECT_EQ(b->SetVolume(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->SetPan(-100), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->SetFrequency(22050), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(b->Play(0, 0, 0), DS_OK);
}

TEST_F(Mixer, BuffersOutliveTheDeviceInAnyReleaseOrder) {
    IDirectSoundBuffer* b = Make16(Constant(100, 4000));
    device->Release();
    // Cleared so that TearDown does not release the device a second time.
    device = nullptr;
    EXPECT_EQ(PlatformLiveObjects().directSounds, 0);
    EXPECT_EQ(PlatformLiveObjects().soundBuffers, 1);
    b->Play(0, 0, 0);
    EXPECT_EQ(Status(b), DSBSTATUS_PLAYING);
    EXPECT_EQ(SoundingFrames(TestMixAudio(200)), 100);
}

TEST(SoundDevice, CreationFailures) {
    // Junk again, to show that a failed creation nulls the pointer. This test does without the
    // fixture because it needs the output absent before any device is created.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    TestSetAudio(false);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    TestSetAudio(true);
    TestFailCall("DirectSoundCreate", DSERR_ALLOCATED);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_ALLOCATED);
    // The forced failure above applied to a single call, so this one is judged on its outer
    // object. The address is made up and only has to be non-null.
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, reinterpret_cast<IUnknown*>(8)), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(PlatformLiveObjects().directSounds, 0);

    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 5), DSERR_INVALIDPARAM);
    TestFailCall("IDirectSound::SetCooperativeLevel", DSERR_GENERIC);
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DSERR_GENERIC);
    // The same call now succeeds: the forced failure was used up, and the refused attempts left
    // the device usable.
    EXPECT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    // No reference is left, so neither the failed nor the successful calls kept one of their own.
    EXPECT_EQ(ds->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().directSounds, 0);
}

}  // namespace
