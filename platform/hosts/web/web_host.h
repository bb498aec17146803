// web_host.h -- the calls the web host's JS library (library.js) makes into the program, and the
// calls the host makes into the page. Private to platform/hosts/web/.
#pragma once

#include <cstdint>

extern "C" {
// From the page into the program, called only between the program's own steps (the program is
// suspended in a host call then), never from within one.
int16_t* WebMix(int frames);  // mixes frames stereo frames; the buffer stays valid until the next call
int WebVirtualKey(const char* code);  // the key table, for the page to decide which keys it keeps
// The page's sound keys: 1 quieter, 2 louder, 3 mute or back. Both give the state to keep, the
// volume | muted << 8, and WebSetSound restores a kept one.
int WebSoundKey(int which);
void WebSetSound(int volume, int muted);
int WebScreenshot();  // the frame on screen downloaded as a PNG (web_capture.cpp); 0 before any frame
int WebGifToggle();   // starts a GIF of the frames shown (1), or ends it and downloads it (0)

// From the program into the page (library.js). Those marked "waits" suspend the program until the
// browser has done what they ask, giving it its turn meanwhile.
int web_open_canvas(int width, int height);
void web_close_canvas();
void web_screen_size(int* width, int* height);
int web_has_focus();
int web_page_shown();  // the tab is in front, not hidden or minimised
void web_set_cursor(int visible);
int web_take_key();  // the next key event as virtual key | down << 8 | alt << 9 | repeat << 10, or -1
int web_take_mouse(int* event);  // the next mouse event as action, x, y, held, wheel: 1, or 0 for none
int web_take_text(char* text, int size);  // the next typed text, as UTF-8: 1, or 0 for none
void web_take_text_input(int take);       // whether the program takes typed text
// Waits for the browser's first frame at showAt (the page's clock, ms), shows the frame on it,
// waits startAfter ms more and returns when that frame was (ms): the times come from the pacer
// (platform/support/pacing.h).
double web_present(const uint32_t* rgba, int width, int height, double showAt, double startAfter);
void web_give_turn();    // waits for the next animation frame
void web_wait_events();  // waits for a key or a short time
int web_message_box(const char* text, const char* title, unsigned type);  // waits for dismissal
int web_open_audio();  // the output's rate in frames a second, or 0 for none
void web_close_audio();
void web_set_title(const char* title);  // the page's title
void web_program_ended(int code);
// Offers the bytes as a file to save, a PNG (kind 0) or a GIF (1) of frames frames over hundredths
// hundredths of a second, and says so in a line that begins with note.
void web_download(const uint8_t* bytes, int length, int kind, int frames, int hundredths, const char* note);
}

// For the page's start: makes folder in the page's file system and fills it with the saved files
// that the page's storage holds for this page; HostSavedFileWritten keeps the storage in step.
void WebRestoreSavedFiles(const char* folder);
