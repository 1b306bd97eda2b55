#pragma once
// What the browser backend asks of the page, written in JavaScript
// (platform/web/library.js, linked with --js-library): Web Audio, the screen
// wake lock, vibration, addresses, downloads, the clipboard, the back
// navigation and the content that arrives after the start.

#include <cstddef>

extern "C" {
// Makes the audio context (suspended until the first touch, as browsers ask)
// with a processor that pulls `frames` stereo frames at a time from
// animals_web_audio_pull(host, frames). False when the browser has no Web Audio.
bool animals_web_audio_open(int sampleRate, int frames, void* host);
// Whether the audio context runs (after the first touch, while the page shows).
bool animals_web_audio_running();
void animals_web_keep_awake(bool on);
// One short vibration; false when the browser cannot vibrate.
bool animals_web_vibrate(int milliseconds);
void animals_web_open_address(const char* address);
// Offers `size` bytes as a file download named `name`.
void animals_web_download(const char* name, const char* mime, const void* data, std::size_t size);
void animals_web_copy_text(const char* text);
// Keeps a step of the browser's history under the app, so that the back
// navigation reaches the app instead of leaving it.
void animals_web_trap_back();
// Back navigations (and Escape presses) since the last call.
int animals_web_take_back_presses();
// The share of the content that has arrived, 0 to 1.
double animals_web_content_arrived();
// The first frame is drawn: the rest of the content may come now.
void animals_web_first_frame();
// The app asked to end: the page closes when it can, else starts anew.
void animals_web_quit();
}

extern "C" {
// The page address's parameter `key` (?key=value), in memory the caller
// frees; null when the address has none.
char* animals_web_page_parameter(const char* key);
}
