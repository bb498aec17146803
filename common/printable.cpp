// printable.cpp -- names escaped for the terminal.
#include "common/printable.h"

#include <cstdio>

namespace {

void AppendEscaped(std::string* out, unsigned char byte) {
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    *out += escaped;
}

// The length of the UTF-8 sequence at bytes (1 to 4) when it is a valid one that is no control,
// else 0: no overlong forms, no surrogates, nothing past U+10FFFF.
int PrintableSequence(const unsigned char* bytes) {
    unsigned char lead = bytes[0];
    if (lead >= 0x20 && lead < 0x7F) return 1;
    int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                 : lead >= 0xE0 && lead <= 0xEF ? 3
                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                : 0;
    if (length == 0) return 0;
    unsigned long code = lead & (0x7F >> length);
    for (int i = 1; i < length; i++) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (bytes[i] & 0x3F);
    }
    static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code <= 0x9F) return 0;  // the C1 controls, which some terminals obey as escapes
    return length;
}

}  // namespace

std::string PrintableName(const char* name) {
    if (!name) return "(no name)";
    std::string out;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(name);
    while (*at) {
        // A NUL ends the name, so a sequence cut short by it is refused by the check above.
        int length = PrintableSequence(at);
        if (length == 0) {
            AppendEscaped(&out, *at++);
            continue;
        }
        out.append(reinterpret_cast<const char*>(at), (size_t)length);
        at += length;
    }
    return out;
}
