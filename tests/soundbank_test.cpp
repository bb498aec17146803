// soundbank_test.cpp -- the sound bank: list rules, WAV loading (sound and damaged files), the
// shared device, playback by number through the global functions, and the failure boxes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/device_internal.h"
#include "platform/platform.h"
#include "platform/hosts/testing/testhost.h"
#include "sound/sounds.h"
#include "tests/support/allocations.h"
#include "tests/support/boxes.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"

namespace {

constexpr int kRate = 44100;

Bytes Riff(const Bytes& children, const char* type = "WAVE") {
    Bytes data;
    PutText(data, type);
    data.insert(data.end(), children.begin(), children.end());
    return RiffChunk("RIFF", data);
}

// The 16 bytes every "fmt " starts with.
Bytes FmtFields(int tag, int channels, int rate, int bits) {
    Bytes f;
    Put16(f, (uint32_t)tag);
    Put16(f, (uint32_t)channels);
    Put32(f, (uint32_t)rate);
    Put32(f, (uint32_t)(rate * channels * bits / 8));
    Put16(f, (uint32_t)(channels * bits / 8));
    Put16(f, (uint32_t)bits);
    return f;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// 16-bit mono samples, all of one value.
Bytes Samples(int frames, int value = 12000) {
    Bytes out;
    for (int i = 0; i < frames; i++) Put16(out, (uint16_t)(int16_t)value);
    return out;
}

Bytes Pcm16(int frames, int value = 12000) {
    return Riff(
        Cat({RiffChunk("fmt ", FmtFields(1, 1, kRate, 16)), RiffChunk("data", Samples(frames, value))}));
}

// The bytes a loaded sound's buffer holds.
Bytes Contents(IDirectSoundBuffer* buffer) {
    LPVOID p1 = nullptr, p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (!buffer || buffer->Lock(0, 0, &p1, &n1, &p2, &n2, 2) != DS_OK) return {};
    Bytes out(static_cast<BYTE*>(p1), static_cast<BYTE*>(p1) + n1);
    buffer->Unlock(p1, n1, p2, n2);
    return out;
}

int SoundingFrames(const std::vector<int16_t>& out) {
    int last = -1;
    for (size_t i = 0; i < out.size() / 2; i++)
        if (out[2 * i] != 0 || out[2 * i + 1] != 0) last = (int)i;
    return last + 1;
}

// Runs work, which must return: a hang ends the test process after a few seconds, not never.
void RunBounded(const std::function<void()>& work) {
    alarm(10);
    work();
    alarm(0);
}

// The boxes' titles; every box the sound bank shows says "Game Failed." with a plain OK button.
std::vector<std::string> FailureBoxTitles() {
    for (const TestBox& box : TestBoxes()) {
        EXPECT_EQ(box.text, "Game Failed.");
        EXPECT_EQ(box.type, 0u);
    }
    return BoxTitles();
}

void ExpectNothingLive() {
    PlatformLiveCounts live = PlatformLiveObjects();
    EXPECT_EQ(live.directSounds, 0);
    EXPECT_EQ(live.soundBuffers, 0);
    EXPECT_EQ(live.mmioFiles, 0);
    EXPECT_EQ(live.globalBlocks, 0);
}

class Bank : public ::testing::Test {
protected:
    void SetUp() override { TestSetAudio(true, kRate); }
    TestDir dir;
};

TEST_F(Bank, EmptyListGivesAnEmptyArrayAndNoBox) {
    WriteFile("sounds.txt", std::string());
    SoundBank* bank = new SoundBank("sounds.txt");
    EXPECT_EQ(bank->count, 0);
    EXPECT_NE(bank->buffers, nullptr);
    EXPECT_TRUE(TestBoxes().empty());
    EXPECT_EQ(SoundBank::instanceCount, 1);
    EXPECT_NE(SoundBank::device, nullptr);
    delete bank;
    EXPECT_EQ(SoundBank::instanceCount, 0);
    EXPECT_EQ(SoundBank::device, nullptr);
    ExpectNothingLive();
}

TEST_F(Bank, MissingListShowsItsBoxAndLeavesTheBankEmpty) {
    int cursorBefore = PlatformCursorCount();
    SoundBank* bank = new SoundBank("sounds.txt");
    EXPECT_EQ(bank->count, 0);
    EXPECT_EQ(bank->buffers, nullptr);
    EXPECT_EQ(FailureBoxTitles(), std::vector<std::string>{"Couldn't open sound list!"});
    EXPECT_STREQ(g_errorCaption, "Couldn't open sound list!");
    // The box is shown with the cursor, which is hidden again afterwards.
    EXPECT_EQ(TestBoxes()[0].cursorCount, cursorBefore + 1);
    EXPECT_EQ(PlatformCursorCount(), cursorBefore);
    bank->Play(1);
    EXPECT_EQ(bank->IsPlaying(1), 0);
    delete bank;
    ExpectNothingLive();
}

// Something other than a regular file in place of the list counts as a missing list, found out
// without blocking: a FIFO would wait for a writer, and a device never reaches an end.
TEST_F(Bank, AListThatIsNoRegularFileIsReportedAsMissing) {
    auto fifo = [] { return mkfifo("sounds.txt", 0600) == 0; };
    auto zero = [] { return symlink("/dev/zero", "sounds.txt") == 0; };
    auto random = [] { return symlink("/dev/urandom", "sounds.txt") == 0; };
    auto directory = [] { return mkdir("sounds.txt", 0700) == 0; };
    for (const auto& make : {std::function<bool()>(fifo), std::function<bool()>(zero),
                             std::function<bool()>(random), std::function<bool()>(directory)}) {
        TestDir inner;
        ASSERT_TRUE(make());
        TestForgetBoxes();
        SoundBank* bank = nullptr;
        RunBounded([&] { bank = new SoundBank("sounds.txt"); });
        EXPECT_EQ(bank->count, 0);
        EXPECT_EQ(bank->buffers, nullptr);
        EXPECT_EQ(FailureBoxTitles(), std::vector<std::string>{"Couldn't open sound list!"});
        delete bank;
    }
    ExpectNothingLive();
}

// The same for the WAV files the list names: each is reported like a missing file, and the
// numbers after it do not shift.
TEST_F(Bank, WavFilesThatAreNoRegularFilesAreReportedAsMissing) {
    ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.wav"), 0);
    WriteFile("good.wav", Pcm16(10));
    WriteFile("sounds.txt", "pipe.wav\nzero.wav\ngood.wav\n");
    SoundBank* bank = nullptr;
    RunBounded([&] { bank = new SoundBank("sounds.txt"); });
    ASSERT_EQ(bank->count, 3);
    EXPECT_EQ(bank->buffers[0], nullptr);
    EXPECT_EQ(bank->buffers[1], nullptr);
    EXPECT_NE(bank->buffers[2], nullptr);
    EXPECT_EQ(FailureBoxTitles(),
              (std::vector<std::string>{"Couldn't open WAV file!", "Couldn't open WAV file!"}));
    delete bank;
    ExpectNothingLive();
}

// Reading stops at the hundredth kept name: what follows is never read, so a list whose end lies
// a terabyte further on (a sparse file) loads at once.
TEST_F(Bank, AListIsReadNoFurtherThanItsHundredthName) {
    std::string text;
    for (int i = 0; i < 100; i++) text += "s" + std::to_string(i) + ".wav\n";
    WriteFile("sounds.txt", text + "extra.wav\n");
    ASSERT_EQ(truncate("sounds.txt", (off_t)1 << 40), 0);
    WriteFile("s0.wav", Pcm16(10));
    SoundBank* bank = nullptr;
    RunBounded([&] { bank = new SoundBank("sounds.txt"); });
    EXPECT_EQ(bank->count, 100);
    EXPECT_NE(bank->buffers[0], nullptr);
    EXPECT_EQ(TestBoxes().size(), 99u);  // s1.wav to s99.wav do not exist
    delete bank;
    ExpectNothingLive();
}

// Reading also stops after the bytes that 100 of the longest names (255 characters, with CR LF)
// take, 25,700: a list of few names followed by a huge stretch of anything else is not read to its
// end either. A name that starts before that point is still read; one that starts on it is not.
TEST_F(Bank, AListIsReadNoFurtherThanAHundredOfTheLongestNamesCanTake) {
    WriteFile("abc.wav", Pcm16(10));
    struct Case {
        const char* name;
        size_t blankBytes;  // line feeds before the name
        int16_t kept;
    } cases[] = {
        {"a name starting one byte before the bound", 25699, 1},
        {"a name starting on the bound", 25700, 0},
    };
    for (const Case& c : cases) {
        WriteFile("sounds.txt", std::string(c.blankBytes, '\n') + "abc.wav\n");
        SoundBank bank("sounds.txt");
        EXPECT_EQ(bank.count, c.kept) << c.name;
        EXPECT_TRUE(TestBoxes().empty()) << c.name;
    }
    // One name and then 64 GiB of zeros (a sparse file): the name, at once.
    WriteFile("sounds.txt", "abc.wav\n");
    ASSERT_EQ(truncate("sounds.txt", (off_t)64 << 30), 0);
    SoundBank* bank = nullptr;
    RunBounded([&] { bank = new SoundBank("sounds.txt"); });
    EXPECT_EQ(bank->count, 1);
    EXPECT_NE(bank->buffers[0], nullptr);
    delete bank;
    ExpectNothingLive();
}

// A name whose copy cannot be allocated keeps its number, like a missing file: that sound is
// absent and the sounds after it keep theirs.
TEST_F(Bank, ANameThatCannotBeCopiedKeepsItsNumber) {
    const std::string odd = std::string(72, 'n') + ".wav";  // the only allocation of 77 bytes
    WriteFile("a.wav", Pcm16(10));
    WriteFile(odd, Pcm16(10));
    WriteFile("c.wav", Pcm16(30));
    WriteFile("sounds.txt", "a.wav\n" + odd + "\nc.wav\n");
    g_failSize = odd.size() + 1;
    g_failAt = 1;
    SoundBank* bank = new SoundBank("sounds.txt");
    g_failSize = 0;
    g_failAt = 0;
    ASSERT_EQ(bank->count, 3);
    EXPECT_NE(bank->buffers[0], nullptr);
    EXPECT_EQ(bank->buffers[1], nullptr);
    EXPECT_EQ(Contents(bank->buffers[2]).size(), 60u);
    EXPECT_TRUE(TestBoxes().empty());
    delete bank;
    ExpectNothingLive();
}

// Each case: the list's text, the names that must be kept (all of which exist as WAV files),
// and whether each kept name loads. Any name read wrongly would fail to open and show a box.
TEST_F(Bank, ListLines) {
    const std::string name255 = std::string(250, 'x') + "1.wav";
    const std::string name45 = std::string(40, 'y') + "2.wav";
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> kept;
    } cases[] = {
        {"LF", "aaa.wav\nbbb.wav\n", {"aaa.wav", "bbb.wav"}},
        {"CR LF", "aaa.wav\r\nbbb.wav\r\n", {"aaa.wav", "bbb.wav"}},
        {"last line without a line feed", "aaa.wav\nbbb.wav", {"aaa.wav", "bbb.wav"}},
        {"short lines count for nothing", "\n\r\nab\nc\nabc\n\n", {"abc"}},
        {"spaces are part of the name", " sp.wav\n", {" sp.wav"}},
        {"a 300-character line is two names", name255 + name45 + "\n", {name255, name45}},
        {"CR LF split by the 255-character limit",
         std::string(249, 'z') + "3.wav\r\nabc\r\n",
         {std::string(249, 'z') + "3.wav", "abc"}},
    };
    for (const Case& c : cases) {
        TestDir inner;
        for (const std::string& n : c.kept) WriteFile(n, Pcm16(10));
        WriteFile("sounds.txt", c.list);
        SoundBank bank("sounds.txt");
        ASSERT_EQ(bank.count, (int16_t)c.kept.size()) << c.name;
        for (int i = 0; i < bank.count; i++) EXPECT_NE(bank.buffers[i], nullptr) << c.name << " " << i;
        EXPECT_TRUE(TestBoxes().empty()) << c.name;
    }
}

TEST_F(Bank, KeepsTheFirstHundredNames) {
    std::string list;
    for (int i = 0; i < 120; i++) {
        char name[16];
        snprintf(name, sizeof name, "s%03d.wav", i);
        list += std::string(name) + "\n";
        if (i < 100) WriteFile(name, Pcm16(4));  // the rest do not exist: opening them would show boxes
    }
    WriteFile("sounds.txt", list);
    SoundBank* bank = new SoundBank("sounds.txt");
    EXPECT_EQ(bank->count, 100);
    EXPECT_TRUE(TestBoxes().empty());
    EXPECT_EQ(PlatformLiveObjects().soundBuffers, 100);
    EXPECT_NE(bank->buffers[99], nullptr);
    delete bank;
    ExpectNothingLive();
}

TEST_F(Bank, AMissingWavIsReportedAndNoNumberShifts) {
    WriteFile("sounds.txt", "missing.wav\nshort.wav\nlong.wav\n");
    WriteFile("short.wav", Pcm16(100));
    WriteFile("long.wav", Pcm16(300));
    SoundBank bank("sounds.txt");
    EXPECT_EQ(FailureBoxTitles(), std::vector<std::string>{"Couldn't open WAV file!"});
    ASSERT_EQ(bank.count, 3);
    EXPECT_EQ(bank.buffers[0], nullptr);
    EXPECT_EQ(Contents(bank.buffers[1]).size(), 200u);
    EXPECT_EQ(Contents(bank.buffers[2]).size(), 600u);
    bank.Play(1);
    EXPECT_EQ(bank.IsPlaying(1), 0);
    bank.Play(2);
    EXPECT_EQ(bank.IsPlaying(2), 1);
    EXPECT_EQ(SoundingFrames(TestMixAudio(1000)), 100);
}

// WAV files that load: the bytes of "data" end up in the buffer unchanged.
TEST_F(Bank, WavVariantsThatLoad) {
    const Bytes samples = {1, 2, 3, 4, 5, 6, 7, 8};
    Bytes fmt18 = FmtFields(1, 1, kRate, 16);
    Put16(fmt18, 0x1234);  // a PCM cbSize is not read: it counts as 0
    Bytes float20 = FmtFields(3, 1, kRate, 32);
    Put16(float20, 2);
    Put16(float20, 0xBEEF);
    Bytes extensible = FmtFields(0xFFFE, 1, kRate, 16);
    Put16(extensible, 22);
    Put16(extensible, 16);                         // valid bits
    Put32(extensible, 4);                          // channel mask
    Put16(extensible, 1);                          // the sub-format: PCM ...
    extensible.resize(extensible.size() + 14, 0);  // ... and the rest of its GUID
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"plain", Riff(Cat({RiffChunk("fmt ", FmtFields(1, 1, kRate, 16)), RiffChunk("data", samples)}))},
        {"data before fmt",
         Riff(Cat({RiffChunk("data", samples), RiffChunk("fmt ", FmtFields(1, 1, kRate, 16))}))},
        {"18-byte PCM fmt", Riff(Cat({RiffChunk("fmt ", fmt18), RiffChunk("data", samples)}))},
        {"float with two extra bytes", Riff(Cat({RiffChunk("fmt ", float20), RiffChunk("data", samples)}))},
        {"extensible carrying its 22 extra bytes",
         Riff(Cat({RiffChunk("fmt ", extensible), RiffChunk("data", samples)}))},
        {"another form type",
         Riff(Cat({RiffChunk("fmt ", FmtFields(1, 1, kRate, 16)), RiffChunk("data", samples)}), "AVI ")},
        {"other chunks and odd pads between",
         Riff(Cat({RiffChunk("junk", Bytes{9}), RiffChunk("fmt ", FmtFields(1, 1, kRate, 16)),
                   RiffChunk("LIST", Bytes(5, 1)), RiffChunk("data", samples)}))},
    };
    for (const Case& c : cases) {
        TestDir inner;
        WriteFile("sounds.txt", "one.wav\n");
        WriteFile("one.wav", c.file);
        SoundBank bank("sounds.txt");
        ASSERT_EQ(bank.count, 1);
        EXPECT_EQ(Contents(bank.buffers[0]), samples) << c.name;
        EXPECT_TRUE(TestBoxes().empty()) << c.name;
        EXPECT_EQ(PlatformLiveObjects().mmioFiles, 0) << c.name;
        EXPECT_EQ(PlatformLiveObjects().globalBlocks, 0) << c.name;
    }
}

// Samples over several of the file's reading buffers (8 KB each), with the data starting at an odd
// place, arrive whole and in order across each refill.
TEST_F(Bank, SamplesLongerThanTheFilesBufferArriveWhole) {
    Bytes samples(3 * 8192 + 6);
    for (size_t i = 0; i < samples.size(); i++) samples[i] = (uint8_t)(i * 7 % 251);
    WriteFile("sounds.txt", "long.wav\n");
    WriteFile("long.wav",
              Riff(Cat({RiffChunk("junk", Bytes{9}), RiffChunk("fmt ", FmtFields(1, 1, kRate, 16)),
                        RiffChunk("data", samples)})));
    SoundBank bank("sounds.txt");
    ASSERT_EQ(bank.count, 1);
    EXPECT_EQ(Contents(bank.buffers[0]), samples);
    EXPECT_TRUE(TestBoxes().empty());
}

// WAV files that open but are damaged: no box, nothing left open or allocated, the sound absent
// or holding what the file has.
TEST_F(Bank, DamagedWavFiles) {
    const Bytes fmt = RiffChunk("fmt ", FmtFields(1, 1, kRate, 16));
    Bytes cbPastChunk = FmtFields(3, 1, kRate, 32);
    Put16(cbPastChunk, 100);
    struct Case {
        const char* name;
        Bytes file;
        size_t loaded;  // bytes in the buffer, 0 for an absent sound
    } cases[] = {
        {"empty file", Bytes{}, 0},
        {"only a RIFF header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, 0},
        {"no fmt", Riff(RiffChunk("data", Samples(10))), 0},
        {"no data", Riff(fmt), 0},
        {"fmt shorter than 16 bytes",
         Riff(Cat({RiffChunk("fmt ", Bytes(14, 1)), RiffChunk("data", Samples(10))})), 0},
        {"cbSize running past fmt",
         Riff(Cat({RiffChunk("fmt ", cbPastChunk), RiffChunk("data", Samples(10))})), 0},
        {"data of size 0", Riff(Cat({fmt, RiffChunk("data", Bytes{})})), 0},
        {"data shorter than the smallest buffer", Riff(Cat({fmt, RiffChunk("data", Samples(1))})), 0},
        {"data just as long as the smallest buffer", Riff(Cat({fmt, RiffChunk("data", Samples(2))})), 4},
        {"a format the device refuses",
         Riff(Cat({RiffChunk("fmt ", FmtFields(2, 1, kRate, 4)), RiffChunk("data", Samples(10))})), 0},
        {"data after the end of the form", Cat({Riff(fmt), RiffChunk("data", Samples(50), 1000)}), 0},
        {"data cut short inside the form", Riff(Cat({fmt, RiffChunk("data", Samples(50), 1000)})), 100},
        {"a declared size far beyond the file", Riff(Cat({fmt, RiffChunk("data", Samples(50), 0x0FFFFFF0u)})),
         100},
        {"a declared size beyond any buffer", Riff(Cat({fmt, RiffChunk("data", Samples(50), 0xFFFFFFF0u)})),
         100},
        // Sizes that run backwards: stepping over such a chunk would lead back to the start of
        // the form, so the walk over the chunks ends there and the sound is refused.
        {"fmt claiming 0xFFFFFFF7 bytes",
         Riff(Cat(
             {RiffChunk("fmt ", FmtFields(1, 1, kRate, 16), 0xFFFFFFF7u), RiffChunk("data", Samples(10))})),
         0},
        {"a chunk of -8 bytes before fmt", Riff(Cat({RiffChunk("JUNK", Bytes{}, 0xFFFFFFF8u), fmt})), 0},
        {"a chunk of -9 bytes before data",
         Riff(Cat({fmt, RiffChunk("JUNK", Bytes{}, 0xFFFFFFF7u), RiffChunk("data", Samples(10))})), 0},
        {"a chunk of -32 bytes before data",
         Riff(Cat({fmt, RiffChunk("JUNK", Bytes{}, 0xFFFFFFE0u), RiffChunk("data", Samples(10))})), 0},
        // Only the samples may be cut short: a "fmt " that does not end inside its form is refused
        // even when its fields are there.
        {"fmt after data, running past the form",
         Riff(Cat(
             {RiffChunk("data", Samples(10)), RiffChunk("fmt ", FmtFields(1, 1, kRate, 16), 0xFFFFFFF7u)})),
         0},
        {"fmt after data, 2 bytes longer than the form",
         Riff(Cat({RiffChunk("data", Samples(10)), RiffChunk("fmt ", FmtFields(1, 1, kRate, 16), 18)})), 0},
    };
    for (const Case& c : cases) {
        TestDir inner;
        WriteFile("sounds.txt", "bad.wav\n");
        WriteFile("bad.wav", c.file);
        SoundBank* bank = new SoundBank("sounds.txt");
        ASSERT_EQ(bank->count, 1) << c.name;
        EXPECT_EQ(Contents(bank->buffers[0]).size(), c.loaded) << c.name;
        if (c.loaded == 0) {
            EXPECT_EQ(bank->buffers[0], nullptr) << c.name;
        }
        EXPECT_TRUE(TestBoxes().empty()) << c.name;
        EXPECT_EQ(PlatformLiveObjects().mmioFiles, 0) << c.name;
        EXPECT_EQ(PlatformLiveObjects().globalBlocks, 0) << c.name;
        delete bank;
        EXPECT_EQ(PlatformLiveObjects().soundBuffers, 0) << c.name;
    }
}

TEST_F(Bank, PlatformRefusalsLeaveTheSoundAbsent) {
    const char* calls[] = {"IDirectSound::CreateSoundBuffer", "IDirectSoundBuffer::Lock", "GlobalAlloc"};
    for (const char* call : calls) {
        TestDir inner;
        WriteFile("sounds.txt", "a.wav\nb.wav\n");
        WriteFile("a.wav", Pcm16(10));
        WriteFile("b.wav", Pcm16(10));
        TestFailCall(call, DSERR_GENERIC, 1);
        SoundBank* bank = new SoundBank("sounds.txt");
        EXPECT_EQ(bank->buffers[0], nullptr) << call;
        EXPECT_NE(bank->buffers[1], nullptr) << call;
        EXPECT_TRUE(TestBoxes().empty()) << call;
        delete bank;
        ExpectNothingLive();
    }
}

TEST_F(Bank, TwoBanksShareOneDevice) {
    WriteFile("sounds.txt", "a.wav\n");
    WriteFile("a.wav", Pcm16(100));
    SoundBank* first = new SoundBank("sounds.txt");
    IDirectSound* device = SoundBank::device;
    SoundBank* second = new SoundBank("sounds.txt");
    EXPECT_EQ(SoundBank::device, device);
    EXPECT_EQ(SoundBank::instanceCount, 2);
    EXPECT_EQ(PlatformLiveObjects().directSounds, 1);
    EXPECT_EQ(TestCallCount("DirectSoundCreate"), 1);
    delete first;
    EXPECT_EQ(SoundBank::device, device);
    EXPECT_EQ(PlatformLiveObjects().directSounds, 1);
    second->Play(1);
    EXPECT_EQ(SoundingFrames(TestMixAudio(200)), 100);
    delete second;
    EXPECT_EQ(SoundBank::device, nullptr);
    ExpectNothingLive();
    // A bank made after the last one is gone makes a fresh device.
    SoundBank third("sounds.txt");
    EXPECT_NE(SoundBank::device, nullptr);
    EXPECT_EQ(TestCallCount("DirectSoundCreate"), 2);
}

TEST_F(Bank, WithoutADeviceTheListIsStillReadAndMissingFilesReported) {
    TestSetAudio(false);
    WriteFile("sounds.txt", "a.wav\nmissing.wav\n");
    WriteFile("a.wav", Pcm16(100));
    SoundBank* bank = new SoundBank("sounds.txt");
    EXPECT_EQ(FailureBoxTitles(),
              (std::vector<std::string>{"Couldn't init DirectSound", "Couldn't open WAV file!"}));
    EXPECT_EQ(bank->count, 2);
    EXPECT_EQ(bank->buffers[0], nullptr);
    EXPECT_EQ(bank->buffers[1], nullptr);
    EXPECT_EQ(SoundBank::device, nullptr);
    bank->Play(1);
    EXPECT_EQ(bank->IsPlaying(1), 0);
    delete bank;
    ExpectNothingLive();
}

TEST_F(Bank, ACooperativeLevelRefusedIsReportedAndLoadingGoesOn) {
    WriteFile("sounds.txt", "a.wav\n");
    WriteFile("a.wav", Pcm16(100));
    TestFailCall("IDirectSound::SetCooperativeLevel", DSERR_GENERIC);
    SoundBank* bank = new SoundBank("sounds.txt");
    EXPECT_EQ(FailureBoxTitles(), std::vector<std::string>{"Couldn't init DirectSound Cooperative level!"});
    EXPECT_NE(SoundBank::device, nullptr);
    EXPECT_NE(bank->buffers[0], nullptr);
    delete bank;
    ExpectNothingLive();
}

TEST_F(Bank, ControlsPassThroughToTheBuffer) {
    WriteFile("sounds.txt", "a.wav\nmissing.wav\n");
    WriteFile("a.wav", Pcm16(100));
    SoundBank bank("sounds.txt");
    bank.SetVolume(1, -600);
    bank.SetPan(1, 2000);
    bank.SetFrequency(1, 22050);
    LONG volume = 1, pan = 1;
    DWORD frequency = 1;
    bank.GetVolume(1, &volume);
    bank.GetPan(1, &pan);
    bank.GetFrequency(1, &frequency);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(pan, 2000);
    EXPECT_EQ(frequency, 22050u);
    // An absent sound and numbers outside 1 to count leave the output alone.
    for (int16_t n : {int16_t(0), int16_t(2), int16_t(3), int16_t(-1)}) {
        volume = 7;
        bank.GetVolume(n, &volume);
        EXPECT_EQ(volume, 7) << n;
        bank.SetVolume(n, -100);
        bank.Play(n);
    }
    EXPECT_EQ(SoundingFrames(TestMixAudio(10)), 0);
}

// The global functions on g_sounds, with three sounds of 100, 200 and 300 frames.
class Global : public Bank {
protected:
    void SetUp() override {
        Bank::SetUp();
        WriteFile("sounds.txt", "a.wav\nb.wav\nc.wav\n");
        WriteFile("a.wav", Pcm16(100, 10000));
        WriteFile("b.wav", Pcm16(200));
        WriteFile("c.wav", Pcm16(300));
        ASSERT_TRUE(OpenSounds("sounds.txt"));
        ASSERT_NE(g_sounds, nullptr);
    }
    void TearDown() override {
        delete g_sounds;
        g_sounds = nullptr;
        ExpectNothingLive();
    }
};

TEST_F(Global, NumbersThatNameNoSoundAreIgnored) {
    for (int n : {0, 4, 5, 8, 255}) {
        PlaySoundEffect((uint8_t)n);
        EXPECT_FALSE(SoundBusy((uint8_t)n)) << n;
    }
    EXPECT_EQ(SoundingFrames(TestMixAudio(10)), 0);
    for (int n = 1; n <= 3; n++) {
        PlaySoundEffect((uint8_t)n);
        EXPECT_TRUE(SoundBusy((uint8_t)n)) << n;
    }
    // 257 is 1 in eight bits.
    StopAllSounds();
    int wide = 257;
    PlaySoundEffect(wide);
    EXPECT_TRUE(SoundBusy(1));
    EXPECT_FALSE(SoundBusy(2));
}

TEST_F(Global, PlayingAgainRestartsInsteadOfOverlapping) {
    PlaySoundEffect(1);
    std::vector<int16_t> out = TestMixAudio(60);
    PlaySoundEffect(1);
    out = TestMixAudio(200);
    EXPECT_EQ(SoundingFrames(out), 100);  // heard whole again from its beginning
    EXPECT_EQ(out[0], 10000);             // once, not twice over itself
    EXPECT_FALSE(SoundBusy(1));
}

TEST_F(Global, LoopingIsReportedAsFourUntilStopped) {
    LoopSoundEffect(1);
    EXPECT_EQ(g_sounds->IsLooping(1), 4);
    EXPECT_EQ(g_sounds->IsPlaying(1), 1);
    TestMixAudio(1000);
    EXPECT_TRUE(SoundBusy(1));
    g_sounds->Stop(1);
    EXPECT_FALSE(SoundBusy(1));
    EXPECT_EQ(g_sounds->IsLooping(1), 0);
    LoopSoundEffect(2);
    StopAllSounds();
    EXPECT_FALSE(SoundBusy(2));
}

TEST_F(Global, WaitForSoundReturnsOnceTheSoundHasEnded) {
    PlaySoundEffect(1);
    TestMixAudio(100);
    EXPECT_FALSE(SoundBusy(1));
    WaitForSound(1);  // would spin for ever if the ended sound still counted as busy
    WaitForSound(0);
    WaitForSound(9);
}

// A looping sound never ends, so waiting for one returns at once instead of never. Waiting for a
// sound played once gives the processor away between looks at its status.
TEST_F(Global, WaitForSoundReturnsAtOnceForALoopAndSleepsWhileASoundPlays) {
    LoopSoundEffect(2);
    int looks = TestCallCount("IDirectSoundBuffer::GetStatus");
    RunBounded([] { WaitForSound(2); });
    EXPECT_LE(TestCallCount("IDirectSoundBuffer::GetStatus") - looks, 2);
    EXPECT_TRUE(SoundBusy(2));
    StopAllSounds();

    PlaySoundEffect(1);
    // The sound ends here when its status stops answering, after a few looks.
    TestFailCall("IDirectSoundBuffer::GetStatus", DSERR_GENERIC, -1, 7);
    int sleeps = TestCallCount("Sleep");
    RunBounded([] { WaitForSound(1); });
    EXPECT_GE(TestCallCount("Sleep") - sleeps, 2);
    TestFailCall("IDirectSoundBuffer::GetStatus", DSERR_GENERIC, 0);
}

TEST_F(Global, StopThenPlayStartsFromTheBeginning) {
    PlaySoundEffect(3);
    TestMixAudio(250);
    g_sounds->Stop(3);
    PlaySoundEffect(3);
    EXPECT_EQ(SoundingFrames(TestMixAudio(400)), 300);
}

TEST(GlobalBank, WithoutAListOpenSoundsStillSucceeds) {
    TestDir dir;
    ASSERT_TRUE(OpenSounds("sounds.txt"));
    for (int n = 1; n <= 8; n++) {
        PlaySoundEffect((uint8_t)n);
        EXPECT_FALSE(SoundBusy((uint8_t)n));
    }
    delete g_sounds;
    g_sounds = nullptr;
    // With no bank at all every function does nothing.
    PlaySoundEffect(1);
    LoopSoundEffect(1);
    StopAllSounds();
    WaitForSound(1);
    EXPECT_FALSE(SoundBusy(1));
    ExpectNothingLive();
}

}  // namespace
