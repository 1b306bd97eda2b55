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
// The video element of one open video (platform/web/WebVideo.cpp). Open
// starts loading `file` (a path in the page's file system) into a new video
// element whose sound, when `withSound` and the page has Web Audio, is taken
// into the app's mixer through animals_web_video_sound; it returns the video's id.
int animals_web_video_open(const char* file, bool withSound);
void animals_web_video_close(int video);
// 0 while it opens, 1 ready (its first picture decoded), 2 failed.
int animals_web_video_state(int video);
// What went wrong (failed), or problems met since the last call, one a line;
// in memory the caller frees, null when there is nothing.
char* animals_web_video_error(int video);
char* animals_web_video_take_problems(int video);
// The picture size and length in seconds, once ready.
int animals_web_video_width(int video);
int animals_web_video_height(int video);
double animals_web_video_length(int video);
// Where playing ended (seconds), -1 before it has.
double animals_web_video_ended_at(int video);
void animals_web_video_seek(int video, double seconds);
void animals_web_video_set_speed(int video, double speed);
// Keeps the element in step with the player's clock: playing or paused,
// moved back to `seconds` when it has drifted away from it.
void animals_web_video_set_clock(int video, double seconds, bool playing);
// Copies the picture shown into `pixels` (width x height RGBA, the top row
// first) when it is newer than the one taken last; false when it is not.
bool animals_web_video_take_picture(int video, void* pixels, int width, int height);
// Writes `frames` stereo frames of the video's sound to `out` (silence where
// none has come); with `out` null they are passed over.
void animals_web_video_sound(int video, float* out, int frames);
}

extern "C" {
// The page address's parameter `key` (?key=value), in memory the caller
// frees; null when the address has none.
char* animals_web_page_parameter(const char* key);
}
