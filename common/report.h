// report.h -- the program's own lines on standard error, each starting with its name: the copy of
// every box it shows, so that a terminal user sees why, and the loads that failed without a box.
#pragma once

// Writes the line of a box about to be shown: "NAME: TITLE: TEXT", NAME being the program's name
// (common/record.h). When the load just before it failed (LoadFailure in common/files.h), the file
// and the cause, then what the game does without it, stand in place of the text:
// "NAME: TITLE: FILE: CAUSE; CONSEQUENCE". The cause is used up by the line.
void WriteBoxLine(const char* title, const char* text, const char* consequence);
// A failed load that shows no box: "NAME: FILE: CAUSE; CONSEQUENCE". Nothing when no cause
// was noted.
void WriteLoadFailureLine(const char* consequence);
// A line of the program's own: "NAME: TEXT".
void WriteProgramLine(const char* text);
