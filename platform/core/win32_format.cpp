// win32_format.cpp -- wsprintfA, the subset that platform/win32.h lists: each conversion is read from
// the format first (ParseSpec), then written (Convert).
#include <cstdarg>
#include <cstdint>

#include "platform/win32.h"

namespace {

constexpr int kFormatLimit = 1024;  // bytes, the terminator included

struct Output {
    char* buffer;
    int length = 0;
    void Put(char c) {
        if (length < kFormatLimit - 1) buffer[length++] = c;
    }
};

struct Field {
    bool left = false;
    bool zero = false;
    int width = 0;
    int precision = -1;
};

void PutPadded(Output& out, const Field& field, const char* text, int length, bool numeric) {
    int pad = field.width > length ? field.width - length : 0;
    char fill = field.zero && !field.left && numeric ? '0' : ' ';
    // Zero padding goes after a sign, as in "-0042".
    if (fill == '0' && length > 0 && text[0] == '-') {
        out.Put('-');
        text++, length--;
    }
    if (!field.left)
        for (int i = 0; i < pad; i++) out.Put(fill);
    for (int i = 0; i < length; i++) out.Put(text[i]);
    if (field.left)
        for (int i = 0; i < pad; i++) out.Put(' ');
}

void PutNumber(Output& out, const Field& field, uint32_t magnitude, bool negative, unsigned base,
               bool upper) {
    char digits[16];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[n++] = set[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    while (n < field.precision && n < 12) digits[n++] = '0';
    char text[20];
    int length = 0;
    if (negative) text[length++] = '-';
    while (n) text[length++] = digits[--n];
    PutPadded(out, field, text, length, true);
}

// One conversion as written after its '%': flags, width, precision, the l size and the letter
// that ends it ('\0' when the format ends first).
struct Spec {
    Field field;
    bool isLong = false;
    char conversion = '\0';
};

// Reads the conversion that starts at p, just after a '%', and leaves p on its letter.
Spec ParseSpec(const char*& p) {
    Spec spec;
    Field& field = spec.field;
    for (;; p++) {
        if (*p == '-')
            field.left = true;
        else if (*p == '0')
            field.zero = true;
        else
            break;
    }
    for (; *p >= '0' && *p <= '9'; p++)
        field.width = field.width < kFormatLimit ? field.width * 10 + (*p - '0') : field.width;
    if (*p == '.') {
        field.precision = 0;
        for (p++; *p >= '0' && *p <= '9'; p++)
            field.precision =
                field.precision < kFormatLimit ? field.precision * 10 + (*p - '0') : field.precision;
    }
    if (*p == 'l') spec.isLong = true, p++;
    spec.conversion = *p;
    return spec;
}

// Writes one conversion, taking its argument from args; false for a letter that is not one of
// the subset, which takes no argument.
bool Convert(Output& out, const Spec& spec, va_list* args) {
    const Field& field = spec.field;
    auto next32 = [&]() -> uint32_t {
        return spec.isLong ? (uint32_t)va_arg(*args, long) : (uint32_t)va_arg(*args, int);
    };
    switch (spec.conversion) {
        case 'd':
        case 'i': {
            int32_t value = (int32_t)next32();
            uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
            PutNumber(out, field, magnitude, value < 0, 10, false);
            return true;
        }
        case 'u':
            PutNumber(out, field, next32(), false, 10, false);
            return true;
        case 'x':
            PutNumber(out, field, next32(), false, 16, false);
            return true;
        case 'X':
            PutNumber(out, field, next32(), false, 16, true);
            return true;
        case 'c': {
            char c = (char)va_arg(*args, int);
            PutPadded(out, field, &c, 1, false);
            return true;
        }
        case 's': {
            const char* text = va_arg(*args, const char*);
            if (!text) text = "(null)";
            int length = 0;
            while (text[length] && (field.precision < 0 || length < field.precision) && length < kFormatLimit)
                length++;
            PutPadded(out, field, text, length, false);
            return true;
        }
        case '%':
            out.Put('%');
            return true;
        default:
            return false;
    }
}

}  // namespace

// Integers are 32-bit as on the platform this mirrors; %ld takes a long and keeps its low 32 bits.
int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer) return 0;
    Output out{buffer};
    va_list args;
    va_start(args, format);
    for (const char* p = format ? format : ""; *p; p++) {
        if (*p != '%') {
            out.Put(*p);
            continue;
        }
        const char* start = p++;
        Spec spec = ParseSpec(p);
        if (spec.conversion == '\0') {  // a lone '%' at the end: copied as it stands
            for (const char* q = start; q < p; q++) out.Put(*q);
            p--;
        } else if (!Convert(out, spec, &args)) {  // an unknown conversion: copied as it stands
            for (const char* q = start; q <= p; q++) out.Put(*q);
        }
    }
    va_end(args);
    buffer[out.length] = '\0';
    return out.length;
}
