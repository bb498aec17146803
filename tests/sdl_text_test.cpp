// sdl_text_test.cpp -- the environment SDL's video starts in while the host keeps SDL from opening
// an input method of its own: no input method named to Xlib, SDL's choice of a D-Bus one (IBus or
// Fcitx, from XMODIFIERS or SDL_IM_MODULE) the same as the player's environment gives it, and the
// environment as it was once the video has started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/hosts/sdl/sdl_internal.h"

namespace {

// An environment variable's value, or null for unset.
struct Variable {
    const char* name;
    const char* value;
};

void Set(const Variable& variable) {
    if (variable.value)
        setenv(variable.name, variable.value, 1);
    else
        unsetenv(variable.name);
}

std::string Read(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

struct HoldCase {
    const char* name;
    const char* modifiers;  // XMODIFIERS, or null
    const char* module;     // SDL_IM_MODULE, or null
    const char* moduleWhileHeld;
};

// Each case sets both variables; the machine's own are put back after it.
class InputMethodHold : public testing::TestWithParam<HoldCase> {
protected:
    void SetUp() override {
        for (int i = 0; i < 2; i++) {
            const char* value = std::getenv(kNames[i]);
            had_[i] = value != nullptr;
            kept_[i] = value ? value : "";
        }
    }
    void TearDown() override {
        for (int i = 0; i < 2; i++) Set({kNames[i], had_[i] ? kept_[i].c_str() : nullptr});
    }
    static constexpr const char* kNames[2] = {"XMODIFIERS", "SDL_IM_MODULE"};
    bool had_[2] = {};
    std::string kept_[2];
};

TEST_P(InputMethodHold, NamesNoXInputMethodKeepsSdlsChoiceAndPutsTheEnvironmentBack) {
    const HoldCase& c = GetParam();
    Set({"XMODIFIERS", c.modifiers});
    Set({"SDL_IM_MODULE", c.module});
    HoldInputMethod();
    std::string held = Read("XMODIFIERS");
    EXPECT_EQ(held.rfind("@im=", 0), 0u) << held;
    EXPECT_EQ(held.find("ibus"), std::string::npos) << held;
    EXPECT_EQ(held.find("fcitx"), std::string::npos) << held;
    EXPECT_NE(held, "@im=none");
    EXPECT_NE(held, "@im=local");
    EXPECT_EQ(Read("SDL_IM_MODULE"), c.moduleWhileHeld);
    ReleaseInputMethod();
    EXPECT_EQ(Read("XMODIFIERS"), c.modifiers ? c.modifiers : "(unset)");
    EXPECT_EQ(Read("SDL_IM_MODULE"), c.module ? c.module : "(unset)");
}

INSTANTIATE_TEST_SUITE_P(Environments, InputMethodHold,
                         testing::Values(HoldCase{"NothingSet", nullptr, nullptr, "(unset)"},
                                         HoldCase{"IBus", "@im=ibus", nullptr, "(unset)"},
                                         HoldCase{"FcitxFromTheModifiers", "@im=fcitx", nullptr, "fcitx"},
                                         HoldCase{"AModuleChosenStays", "@im=fcitx", "ibus", "ibus"},
                                         HoldCase{"AnInputMethodServer", "@im=kinput2", nullptr, "(unset)"},
                                         HoldCase{"EmptyModifiers", "", nullptr, "(unset)"}),
                         [](const testing::TestParamInfo<HoldCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
