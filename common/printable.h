// printable.h -- a name read from a file or the command line, made safe to write to a terminal.
#pragma once

#include <string>

// The bytes of name as they may be written: valid UTF-8 stays as it is; control bytes (below 0x20,
// and 0x7F), the C1 controls U+0080 to U+009F, and bytes that are not UTF-8 become \xNN each, so
// that a name cannot move the cursor, clear or recolour the terminal, or print binary. Null is
// "(no name)".
std::string PrintableName(const char* name);
