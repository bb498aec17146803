// asset_watch_test.cpp -- pictures and sounds read again when their files change, while the
// game's files are watched: a picture saved over shows within two frames, whether it was read as the
// screen palette's indexes or mapped to it (a PNG, a BMP in its own palette), a file broken or cut
// short keeps the last good picture or sound with a line, a sound saved over plays its new samples,
// and nothing is watched while the watch is off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/asset_watch.h"
#include "common/files.h"
#include "common/program.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/picture.h"
#include "draw/sprite.h"
#include "platform/hosts/testing/testhost.h"
#include "sound/soundbank.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/png_files.h"

namespace {

constexpr int kWidth = 64, kHeight = 16;

Bytes Picture(uint8_t index) {
    return MakeBmp(
        kWidth, kHeight, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
        [index](int, int) { return index; }, 4);
}

// Saved as an editor saves: written aside, then renamed over the old file.
void SaveOver(const std::string& name, const Bytes& bytes) {
    WriteFile(name + ".tmp", bytes);
    ASSERT_EQ(rename((name + ".tmp").c_str(), name.c_str()), 0);
}

class PictureWatch : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(OpenTestDisplay(), 0);
        g_backImage = CreateImage(640, 480);  // the frame image, as the program's start makes it
        ASSERT_NE(g_backImage, nullptr);
        SetAssetWatch(watching);
        WriteFile("pic.bmp", Picture(1));
        picture = CreateImage(kWidth, kHeight);
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(LoadBitmapImage("pic.bmp", picture));
    }
    void TearDown() override {
        DestroyImage(picture);
        DestroyImage(g_backImage);
        g_backImage = nullptr;
        SetAssetWatch(false);
        CloseTestDisplay();
    }
    // Draws the picture and shows the frame, as a game's pass does; the index the frame shows.
    uint8_t Frame() {
        DrawImage(g_backImage, picture, 0, 0, nullptr, kDrawOpaque, 0);
        PresentFrame();
        return TestFrames().empty() ? 0 : TestFrames().back().at(kWidth / 2, kHeight / 2);
    }
    // Frames shown until the picture shows index, at most five; how many it took.
    int FramesUntil(uint8_t index) {
        for (int n = 1; n <= 5; n++)
            if (Frame() == index) return n;
        return 99;
    }
    TestDir dir;
    bool watching = true;
    Image* picture = nullptr;
};

TEST_F(PictureWatch, APictureSavedOverShowsWithinTwoFrames) {
    EXPECT_EQ(Frame(), 1);
    SaveOver("pic.bmp", Picture(2));
    EXPECT_LE(FramesUntil(2), 2);
    // Written in place, twice in quick succession: each shows.
    WriteFile("pic.bmp", Picture(3));
    EXPECT_LE(FramesUntil(3), 2);
    WriteFile("pic.bmp", Picture(1));
    EXPECT_LE(FramesUntil(1), 2);
    EXPECT_EQ(ReadSurface(picture), std::vector<uint8_t>(kWidth * kHeight, 1));
}

TEST_F(PictureWatch, AFileCutShortOrBrokenKeepsTheLastGoodPictureAndSaysSo) {
    EXPECT_EQ(Frame(), 1);
    Bytes whole = Picture(2);
    struct {
        const char* name;
        Bytes bytes;
    } broken[] = {
        {"half written", Bytes(whole.begin(), whole.begin() + (long)whole.size() / 2)},
        {"no more than its header", Bytes(whole.begin(), whole.begin() + 20)},
        {"empty", Bytes()},
        {"another size", MakeBmp(
                             32, 16, {{0, 0, 0}}, [](int, int) { return 0; }, 1)},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        testing::internal::CaptureStderr();
        WriteFile("pic.bmp", b.bytes);
        Frame(), Frame(), Frame();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Frame(), 1) << "the last good picture stays";
        EXPECT_NE(said.find("pic.bmp"), std::string::npos) << said;
        EXPECT_NE(said.find("the last good picture stays"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
    // Finished at last, the file is read.
    WriteFile("pic.bmp", whole);
    EXPECT_LE(FramesUntil(2), 2);
}

TEST_F(PictureWatch, ADestroyedPictureIsNotReadAgain) {
    DestroyImage(picture);
    picture = nullptr;
    WriteFile("pic.bmp", Picture(2));
    testing::internal::CaptureStderr();
    Frame();
    Frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A PNG of one colour at the watched picture's size.
Bytes OneColourPng(uint8_t red, uint8_t green, uint8_t blue) {
    PngSpec spec;
    spec.width = kWidth, spec.height = kHeight;
    spec.sample = [=](int, int, int channel) {
        return (unsigned)(channel == 0 ? red : channel == 1 ? green : blue);
    };
    return WritePng(spec);
}

// A BMP of one colour in a palette of its own, whose index is not the screen's.
Bytes OneColourBmp(uint8_t red, uint8_t green, uint8_t blue) {
    return MakeBmp(
        kWidth, kHeight, {{0, 0, 0}, {9, 9, 9}, {red, green, blue}}, [](int, int) { return 2; }, 3);
}

// Pictures that the loader maps to the screen palette are read again the same way, mapped: an
// editor's PNG or BMP saved over shows within two frames, and a broken save keeps the last good one.
TEST_F(PictureWatch, AMappedPictureSavedOverShowsWithinTwoFramesAndABrokenOneKeepsTheLast) {
    struct {
        const char* name;
        const char* file;
        Bytes (*make)(uint8_t, uint8_t, uint8_t);
        bool into;  // loaded into an image made first, rather than made at the file's size
    } loaders[] = {
        {"a PNG, the image made at its size", "pic.png", OneColourPng, false},
        {"a PNG, into an image of its size", "pic.png", OneColourPng, true},
        {"a BMP in its own palette", "own.bmp", OneColourBmp, false},
    };
    // A screen palette with red at 7 and blue at 9, the rest black.
    for (PALETTEENTRY& entry : g_paletteTable) entry = {0, 0, 0, 0};
    g_paletteTable[7] = {255, 0, 0, 0};
    g_paletteTable[9] = {0, 0, 255, 0};
    const uint8_t red = 7, blue = 9;
    for (const auto& l : loaders) {
        SCOPED_TRACE(l.name);
        DestroyImage(picture);
        WriteFile(l.file, l.make(255, 0, 0));
        if (l.into) {
            picture = CreateImage(kWidth, kHeight);
            ASSERT_TRUE(LoadPictureInto(l.file, picture)) << LoadFailure();
        } else {
            picture = LoadPicture(l.file);
            ASSERT_NE(picture, nullptr) << LoadFailure();
        }
        EXPECT_EQ(Frame(), red);
        SaveOver(l.file, l.make(0, 0, 255));
        EXPECT_LE(FramesUntil(blue), 2);
        Bytes whole = l.make(255, 0, 0);
        testing::internal::CaptureStderr();
        WriteFile(l.file, Bytes(whole.begin(), whole.begin() + (long)whole.size() / 2));
        Frame(), Frame(), Frame();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Frame(), blue) << "the last good picture stays";
        EXPECT_NE(said.find("the last good picture stays"), std::string::npos) << said;
        WriteFile(l.file, whole);
        EXPECT_LE(FramesUntil(red), 2);
    }
}

class PictureUnwatched : public PictureWatch {
public:
    PictureUnwatched() { watching = false; }
};

TEST_F(PictureUnwatched, WithTheWatchOffAChangedFileIsNotReadAgain) {
    EXPECT_FALSE(AssetWatchOn());
    EXPECT_EQ(Frame(), 1);
    SaveOver("pic.bmp", Picture(2));
    EXPECT_EQ(FramesUntil(2), 99);
}

TEST(SoundWatch, ASoundSavedOverPlaysItsNewSamplesAndABrokenOneKeepsTheOld) {
    TestDir dir;
    TestSetAudio(true, 44100);
    ASSERT_NE(OpenTestDisplay(), 0);
    g_backImage = CreateImage(640, 480);
    SetAssetWatch(true);
    WriteFile("sounds.txt", std::string("tone.wav\n"));
    WriteFile("tone.wav", MakeToneWav(44100, 100, 8000));
    {
        SoundBank bank("sounds.txt");
        ASSERT_NE(bank.buffers[0], nullptr);
        DWORD before = 0;
        bank.GetFrequency(1, &before);
        SaveOver("tone.wav", MakeToneWav(22050, 300, 8000));
        PresentFrame();
        DWORD after = 0;
        bank.GetFrequency(1, &after);
        EXPECT_EQ(after, 22050u) << "was " << before;
        testing::internal::CaptureStderr();
        WriteFile("tone.wav", Bytes{'R', 'I', 'F', 'F'});
        PresentFrame();
        std::string said = testing::internal::GetCapturedStderr();
        bank.GetFrequency(1, &after);
        EXPECT_EQ(after, 22050u);
        EXPECT_NE(said.find("the last good sound stays"), std::string::npos) << said;
        bank.Play(1);
        std::vector<int16_t> heard = TestMixAudio(100);
        int loudest = 0;
        for (int16_t sample : heard) loudest = std::max(loudest, (int)sample);
        EXPECT_GT(loudest, 1000) << "the last good sound plays";
    }
    // The bank is gone: its sounds are no longer read.
    WriteFile("tone.wav", MakeToneWav(11025, 100, 8000));
    testing::internal::CaptureStderr();
    PresentFrame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    SetAssetWatch(false);
    DestroyImage(g_backImage);
    g_backImage = nullptr;
    CloseTestDisplay();
}

}  // namespace
