// report.h -- the program's own lines on standard error, each starting with its name: the copy of
// every box it shows, so that a terminal user sees why, and the loads that failed without a box.
#pragma once

// Writes the line of a box about to be shown: "sea-scroll: TITLE: TEXT". When the load just before
// it failed (LoadFailure in common/files.h), the file and the cause, then what the game does without
// it, stand in place of the text: "sea-scroll: TITLE: FILE: CAUSE; CONSEQUENCE". The cause is used
// up by the line.
void WriteBoxLine(const char* title, const char* text, const char* consequence);
// A failed load that shows no box: "sea-scroll: FILE: CAUSE; CONSEQUENCE". Nothing when no cause
// was noted.
void WriteLoadFailureLine(const char* consequence);
// A line of the program's own: "sea-scroll: TEXT".
void WriteProgramLine(const char* text);
// Whether standard error is the same file as standard output (one terminal, or 2>&1): a line
// written to both would then be read twice.
bool StandardErrorIsStandardOutput();
