// web_keys_test.cpp -- the web host's key table, built natively: DOM event.code names into
// virtual-key codes.
#include <gtest/gtest.h>

#include "platform/hosts/web/web_keys.h"

namespace {

struct KeyCase {
    const char* code;
    UINT virtualKey;  // 0: left to the browser
};

TEST(WebKeys, CodesMapToVirtualKeysAtTheEdgesOfEveryRun) {
    const KeyCase cases[] = {
        {"KeyA", 'A'},
        {"KeyM", 'M'},
        {"KeyZ", 'Z'},
        {"Digit0", '0'},
        {"Digit9", '9'},
        {"Numpad0", VK_NUMPAD0},
        {"Numpad9", VK_NUMPAD0 + 9},
        {"F1", VK_F1},
        {"F4", VK_F4},
        {"F5", VK_F5},
        {"F10", VK_F10},
        {"F12", VK_F12},
        {"Enter", VK_RETURN},
        {"NumpadEnter", VK_RETURN},
        {"Escape", VK_ESCAPE},
        {"Space", VK_SPACE},
        {"ArrowLeft", VK_LEFT},
        {"ArrowUp", VK_UP},
        {"ArrowRight", VK_RIGHT},
        {"ArrowDown", VK_DOWN},
        {"PageUp", VK_PRIOR},
        {"PageDown", VK_NEXT},
        {"ShiftLeft", VK_SHIFT},
        {"ShiftRight", VK_SHIFT},
        {"ControlRight", VK_CONTROL},
        {"AltLeft", VK_MENU},
        {"AltRight", VK_MENU},
        {"CapsLock", VK_CAPITAL},
        // Past the ends of the runs, near-miss spellings, and keys the program has no code for.
        {"F0", 0},
        {"F13", 0},
        {"F05", 0},
        {"F1x", 0},
        {"Digit10", 0},
        {"Digit", 0},
        {"Numpad10", 0},
        {"NumpadAdd", 0},
        {"Key", 0},
        {"KeyAB", 0},
        {"Keya", 0},
        {"keyA", 0},
        {"enter", 0},
        {"Enter ", 0},
        {"MetaLeft", 0},
        {"ContextMenu", 0},
        {"Unidentified", 0},
        {"", 0},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(VirtualKeyFromCode(c.code), c.virtualKey) << "code \"" << c.code << "\"";
    EXPECT_EQ(VirtualKeyFromCode(nullptr), 0u);
}

}  // namespace
