// device_internal.h -- what the engine's own drawing and sound share with the display device, and
// a game never calls: the failure box's title, and the handling of lost surfaces.
#pragma once

#include "display/device.h"

extern char g_errorCaption[256];  // the title of the failure box: the latest failure's text

// Writes "Surface Lost." to the debug log, once for a loss that lasts: surfaces that stay lost
// (while the program is switched away) are met by every pass, and another line comes only once
// the loss is over: a frame shown again, or a restore made outside a run of lost frames.
void LogSurfaceLost();
// Restore on a lost surface; a success outside a run of lost frames ends the loss.
HRESULT RestoreSurface(IDirectDrawSurface* surface);
// After a frame that could not be shown because the surfaces stayed lost, rests until a frame
// time after it, so that the passes wait to try again instead of spinning; nothing otherwise.
void RestWhileDisplayLost();
