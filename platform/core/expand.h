// expand.h -- the palette a host is handed with each frame, built from the primary's entries.
// Private to the platform core; ExpandFrame, which hosts call, is declared in services.h.
#pragma once

#include "platform/ddraw.h"
#include "platform/hosts/host.h"

// Sets the colours and both tables from 256 palette entries (the flags are not shown).
void BuildHostPalette(const PALETTEENTRY* entries, HostPalette* palette);
