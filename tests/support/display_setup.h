// display_setup.h -- test helper: a window registered and created on the test host, set as
// g_mainWindow, and the display device brought up on it; and the matching teardown.
#pragma once

// Registers the test window class (once per process), creates a 640 by 480 popup window into
// g_mainWindow and calls InitDisplay; returns InitDisplay's result (0 when any step failed).
int OpenTestDisplay();
// Shuts the display down quietly, destroys the window and clears g_mainWindow.
void CloseTestDisplay();
