// sdl_input_test.cpp -- the SDL host's side of the mouse and the sound: a window point into the
// frame's pixels through every fit (scale 1 and 2, letterboxed, a high-density screen, a window
// smaller than the frame), and the sound's keys with the settings they keep between runs, read
// back as a new run would, a broken or hostile file passed over.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_input_mouse.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/services.h"
#include "platform/start/program.h"
#include "tests/support/files.h"

namespace {

// ---- the frame's point under the pointer

struct PointCase {
    const char* name;
    int windowWidth, windowHeight, outputWidth, outputHeight;
    FitMode mode;
    int x, y;
    bool onPicture;
    int frameX, frameY;
};

class FramePoint : public testing::TestWithParam<PointCase> {};

TEST_P(FramePoint, IsThePixelShownUnderThePointer) {
    const PointCase& c = GetParam();
    MousePlace place;
    place.windowWidth = c.windowWidth, place.windowHeight = c.windowHeight;
    place.outputWidth = c.outputWidth, place.outputHeight = c.outputHeight;
    place.frameWidth = 640, place.frameHeight = 480;
    place.mode = c.mode;
    int x = -1, y = -1;
    EXPECT_EQ(FramePointAt(place, c.x, c.y, &x, &y), c.onPicture);
    EXPECT_EQ(x, c.frameX);
    EXPECT_EQ(y, c.frameY);
}

constexpr FitMode kAuto = FitMode::Auto, kWhole = FitMode::Integer;
INSTANTIATE_TEST_SUITE_P(
    Sdl, FramePoint,
    testing::Values(PointCase{"Scale1TopLeft", 640, 480, 640, 480, kAuto, 0, 0, true, 0, 0},
                    PointCase{"Scale1BottomRight", 640, 480, 640, 480, kAuto, 639, 479, true, 639, 479},
                    PointCase{"Scale2TopLeft", 1280, 960, 1280, 960, kAuto, 0, 0, true, 0, 0},
                    PointCase{"Scale2BottomRight", 1280, 960, 1280, 960, kAuto, 1279, 959, true, 639, 479},
                    PointCase{"Scale2BothPixelsOfOne", 1280, 960, 1280, 960, kAuto, 3, 5, true, 1, 2},
                    // 1920 by 1080: twice the frame, whole, centred at (320, 60).
                    PointCase{"FullScreenPictureTopLeft", 1920, 1080, 1920, 1080, kAuto, 320, 60, true, 0, 0},
                    PointCase{"FullScreenPictureBottomRight", 1920, 1080, 1920, 1080, kAuto, 1599, 1019, true,
                              639, 479},
                    PointCase{"FullScreenLeftBar", 1920, 1080, 1920, 1080, kAuto, 319, 500, false, 0, 220},
                    PointCase{"FullScreenRightBar", 1920, 1080, 1920, 1080, kAuto, 1600, 60, false, 639, 0},
                    PointCase{"FullScreenTopBar", 1920, 1080, 1920, 1080, kAuto, 330, 0, false, 5, 0},
                    // Below twice the frame the picture fills the height: 1000 by 750 at (12, 0).
                    PointCase{"StretchedLastColumn", 1024, 750, 1024, 750, kAuto, 1011, 749, true, 639, 479},
                    PointCase{"StretchedFirstColumn", 1024, 750, 1024, 750, kAuto, 12, 0, true, 0, 0},
                    PointCase{"StretchedJustLeftOfIt", 1024, 750, 1024, 750, kAuto, 11, 0, false, 0, 0},
                    // Whole multiples only: 1279 by 959 holds the frame once, centred at (319, 239).
                    PointCase{"WholeOnlyCentred", 1279, 959, 1279, 959, kWhole, 319, 239, true, 0, 0},
                    PointCase{"WholeOnlyPastIt", 1279, 959, 1279, 959, kWhole, 959, 719, false, 639, 479},
                    // A high-density screen: the window's units are half its pixels.
                    PointCase{"HighDensityBottomRight", 640, 480, 1280, 960, kAuto, 639, 479, true, 639, 479},
                    PointCase{"HighDensityMiddle", 640, 480, 1280, 960, kAuto, 320, 240, true, 320, 240},
                    // Outside the window altogether (a drag held beyond it).
                    PointCase{"LeftOfTheWindow", 640, 480, 640, 480, kAuto, -50, 10, false, 0, 10},
                    PointCase{"BelowTheWindow", 640, 480, 640, 480, kAuto, 10, 5000, false, 10, 479},
                    PointCase{"FarBeyond", 640, 480, 640, 480, kAuto, 2000000000, -2000000000, false, 639, 0},
                    PointCase{"NoWindowYet", 0, 0, 0, 0, kAuto, 10, 10, false, 0, 0}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

// ---- the sound's keys and the settings kept between runs

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

SDL_KeyboardEvent Key(SDL_Scancode code, bool down, Uint8 repeat = 0) {
    SDL_KeyboardEvent key = {};
    key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    key.repeat = repeat;
    key.keysym.scancode = code;
    return key;
}

class SoundSettings : public testing::Test {
protected:
    void TearDown() override {
        SdlHostUseSettings(nullptr);
        PlatformSetMasterVolume(100);
        PlatformSetMuted(false);
    }
    TestDir dir;
    std::string path = dir.path() + "/config/game/settings.txt";
};

TEST_F(SoundSettings, TheKeysChangeTheMixerAndTheNextRunStartsAsTheyLeftIt) {
    SdlHostUseSettings(path.c_str());  // no file yet: the defaults
    EXPECT_EQ(PlatformMasterVolume(), 100);
    EXPECT_FALSE(PlatformMuted());
    EXPECT_TRUE(HandleSoundKey(Key(SDL_SCANCODE_F6, true)));
    EXPECT_TRUE(HandleSoundKey(Key(SDL_SCANCODE_F6, true, 1)));  // held: it goes on down
    EXPECT_TRUE(HandleSoundKey(Key(SDL_SCANCODE_F6, false)));    // the release is the host's too
    EXPECT_EQ(PlatformMasterVolume(), 80);
    EXPECT_TRUE(HandleSoundKey(Key(SDL_SCANCODE_F8, true)));
    EXPECT_TRUE(HandleSoundKey(Key(SDL_SCANCODE_F8, true, 1)));  // a repeat does not unmute
    EXPECT_TRUE(PlatformMuted());
    EXPECT_FALSE(HandleSoundKey(Key(SDL_SCANCODE_F5, true)));  // the program's
    EXPECT_EQ(ReadAll(path), "volume=80\nmuted=1\n");

    // The next run.
    PlatformSetMasterVolume(100);
    PlatformSetMuted(false);
    SdlHostUseSettings(path.c_str());
    EXPECT_EQ(PlatformMasterVolume(), 80);
    EXPECT_TRUE(PlatformMuted());
    // Louder is heard: it ends the mute; the top is 100.
    for (int i = 0; i < 5; i++) HandleSoundKey(Key(SDL_SCANCODE_F7, true));
    EXPECT_FALSE(PlatformMuted());
    EXPECT_EQ(PlatformMasterVolume(), 100);
    struct stat st;
    ASSERT_EQ(stat((dir.path() + "/config/game").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);                  // the folder is the user's alone
    EXPECT_NE(access((path + ".new").c_str(), F_OK), 0);  // nothing left aside
}

TEST_F(SoundSettings, TheWindowIsKeptBesideTheSound) {
    SdlHostUseSettings(path.c_str());
    g_sdl.fullscreen = false;
    g_sdl.windowedWidth = 1280, g_sdl.windowedHeight = 960;
    KeepWindowSettings();
    SdlHostUseSettings(path.c_str());
    EXPECT_TRUE(Settings().haveWindow);
    EXPECT_FALSE(Settings().fullscreen);
    EXPECT_EQ(Settings().windowWidth, 1280);
    EXPECT_EQ(Settings().windowHeight, 960);
    g_sdl = SdlHost{};
}

struct FileCase {
    const char* name;
    std::string text;
    int volume;
    bool muted;
    bool haveWindow;
    int width, height;
};

class SettingsFile : public SoundSettings, public testing::WithParamInterface<FileCase> {};

TEST_P(SettingsFile, IsReadForWhatItHoldsAndTheRestPassedOver) {
    const FileCase& c = GetParam();
    ASSERT_EQ(mkdir((dir.path() + "/config").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir.path() + "/config/game").c_str(), 0700), 0);
    WriteFile(path, c.text);
    SdlHostUseSettings(path.c_str());
    EXPECT_EQ(PlatformMasterVolume(), c.volume);
    EXPECT_EQ(PlatformMuted(), c.muted);
    EXPECT_EQ(Settings().haveWindow, c.haveWindow);
    EXPECT_EQ(Settings().windowWidth, c.width);
    EXPECT_EQ(Settings().windowHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, SettingsFile,
    testing::Values(
        FileCase{"Everything", "volume=30\nmuted=1\nfullscreen=0\nwidth=800\nheight=600\n", 30, true, true,
                 800, 600},
        FileCase{"Empty", "", 100, false, false, 0, 0},
        FileCase{"NoEndOfLine", "volume=55", 55, false, false, 0, 0},
        FileCase{"OutOfRange", "volume=101\nmuted=2\nwidth=0\nheight=99999\n", 100, false, false, 0, 0},
        FileCase{"NotNumbers", "volume=loud\nmuted=yes\nvolume=\nvolume=40x\n", 100, false, false, 0, 0},
        FileCase{"Negative", "volume=-1\n", 100, false, false, 0, 0},
        FileCase{"HugeNumber", "volume=99999999999999999999999\n", 100, false, false, 0, 0},
        FileCase{"OneSideOnly", "fullscreen=1\nwidth=800\n", 100, false, true, 0, 0},
        FileCase{"UnknownLinesAndNoEquals", "colour=red\ngarbage\n\n=5\nvolume=70\n", 70, false, false, 0, 0},
        FileCase{"NulBytes",
                 std::string("volume=2\0"
                             "0\nmuted=1\n",
                             19),
                 100, true, false, 0, 0},
        FileCase{"ALongLineEndingInASetting", std::string(300, 'x') + "volume=20\nmuted=1\n", 100, true,
                 false, 0, 0},
        // Past the first 4 KiB nothing is read: no settings file of ours is that long.
        FileCase{"TooLong", "muted=1\n" + std::string(100000, 'x') + "\nvolume=20\n", 100, true, false, 0,
                 0}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST_F(SoundSettings, AFolderThatCannotBeMadeSaysOneLineAndTheSoundStillChanges) {
    WriteFile(dir.path() + "/config", std::string("a file where the folder would be"));
    SdlHostUseSettings(path.c_str());
    PlatformSetProgram("mygame", "My Game");
    testing::internal::CaptureStderr();
    HandleSoundKey(Key(SDL_SCANCODE_F8, true));
    HandleSoundKey(Key(SDL_SCANCODE_F8, true));
    std::string said = testing::internal::GetCapturedStderr();
    PlatformSetProgram("sea-scroll", "Sea Scroll");
    EXPECT_NE(said.find("mygame: cannot keep the settings in "), std::string::npos)
        << "the game's own name: " << said;
    EXPECT_FALSE(PlatformMuted());
    EXPECT_NE(said.find("cannot keep the settings"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot keep the settings"), said.rfind("cannot keep the settings")) << said;
}

// Every line the sound's keys say starts with the name the program's start gave:
// another game's player never reads the engine's name.
TEST_F(SoundSettings, TheLinesNameTheProgramThatRuns) {
    PlatformSetProgram("mygame", "My Game");
    SdlHostUseSettings(path.c_str());
    testing::internal::CaptureStderr();
    HandleSoundKey(Key(SDL_SCANCODE_F8, true));
    HandleSoundKey(Key(SDL_SCANCODE_F6, true));
    HandleSoundKey(Key(SDL_SCANCODE_F7, true));
    std::string said = testing::internal::GetCapturedStderr();
    PlatformSetProgram("sea-scroll", "Sea Scroll");
    std::istringstream lines(said);
    int count = 0;
    for (std::string line; std::getline(lines, line); count++)
        EXPECT_EQ(line.rfind("mygame: ", 0), 0u) << line;
    EXPECT_EQ(count, 3) << said;
}

}  // namespace
