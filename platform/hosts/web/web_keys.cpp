// web_keys.cpp -- DOM event.code names into virtual-key codes, in one table.
#include "platform/hosts/web/web_keys.h"

#include <cstring>

namespace {

struct NamedKey {
    const char* code;
    UINT virtualKey;
};

// Key messages carry the generic modifier codes, never the left/right ones.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
};

// The number after prefix, when code is prefix followed by one or two digits only; otherwise -1.
int NumberAfter(const char* code, const char* prefix) {
    size_t length = std::strlen(prefix);
    if (std::strncmp(code, prefix, length) != 0) return -1;
    const char* digits = code + length;
    size_t count = std::strlen(digits);
    if (count < 1 || count > 2) return -1;
    int value = 0;
    for (size_t i = 0; i < count; i++) {
        if (digits[i] < '0' || digits[i] > '9') return -1;
        value = value * 10 + (digits[i] - '0');
    }
    // "F05" or "Digit01" is no key's name.
    if (count == 2 && digits[0] == '0') return -1;
    return value;
}

}  // namespace

UINT VirtualKeyFromCode(const char* code) {
    if (!code) return 0;
    // Letters, digits and function keys lie in unbroken runs in the virtual-key numbering.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return 'A' + (code[3] - 'A');
    int n = NumberAfter(code, "Digit");
    if (n >= 0 && n <= 9) return '0' + n;
    n = NumberAfter(code, "Numpad");
    if (n >= 0 && n <= 9) return VK_NUMPAD0 + n;
    n = NumberAfter(code, "F");
    if (n >= 1 && n <= 12) return VK_F1 + (n - 1);
    for (const NamedKey& key : kNamedKeys)
        if (std::strcmp(code, key.code) == 0) return key.virtualKey;
    return 0;
}
