// platform.h for the Windows build -- the real Win32, DirectDraw, DirectSound and multimedia
// headers in place of our stand-in. The engine includes this file as "platform/platform.h"; the
// Windows build puts a copy of it first on the include path, and nothing else of platform/.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#include <ddraw.h>
#include <dsound.h>
#include <imm.h>

// The mouse messages' position, as <windowsx.h> reads it (the rest of that header is not wanted).
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// The sizes the engine writes into dwSize: each record's own size as these headers lay it out.
// On 64-bit Windows they are larger than on 32-bit, and the platform refuses any other value.
constexpr DWORD DDSURFACEDESC_SIZE = sizeof(DDSURFACEDESC);
constexpr DWORD DDBLTFX_SIZE = sizeof(DDBLTFX);
constexpr DWORD DSBUFFERDESC_SIZE = sizeof(DSBUFFERDESC);
