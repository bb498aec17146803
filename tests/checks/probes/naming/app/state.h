// Declares the one global that this probe shares.
#pragma once

extern int g_shared;
