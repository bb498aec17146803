// imm.h -- the input method: whether a window takes typed text. A window takes none until its
// program asks (ImmAssociateContextEx with IACE_DEFAULT), so that a game that reads only keys
// pays nothing for the machine's input method; ImmAssociateContext with a null context ends it.
// Typed text reaches the window procedure as WM_CHAR, made by TranslateMessage.
#pragma once

#include "platform/wintypes.h"

struct HIMC__;
using HIMC = HIMC__*;

constexpr DWORD IACE_CHILDREN = 0x0001;
constexpr DWORD IACE_DEFAULT = 0x0010;
constexpr DWORD IACE_IGNORENOCONTEXT = 0x0020;

// With IACE_DEFAULT (and a null context) the window takes typed text from now on.
BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags);
// With a null context the window takes no typed text; gives the context it had (null here).
HIMC ImmAssociateContext(HWND window, HIMC context);
