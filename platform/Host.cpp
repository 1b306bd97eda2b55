/*
 * Runs a runtime frame by frame and queues touch calls as actions of pointer 0. The runtime's
 * input takes them up when a frame begins, so a press has no effect until a frame is run after it.
 */
#include "platform/Host.h"

#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Runtime.h"

namespace rt {

void Host::Frame(double seconds) {
    runtime().RunFrame(seconds);
}

void Host::RunFrames(int frames) {
    for (int i = 0; i < frames && !runtime().quitRequested(); ++i) Frame(frameTime);
}

void Host::RunFor(double seconds) {
    Runtime& rt = runtime();
    // The end is in scaled time: at time scale 0.5, a wait of 1 s takes about 60 frames of 1/30 s.
    const double end = rt.time().time() + seconds;
    while (rt.time().time() + kTimeEpsilon < end && !rt.quitRequested()) {
        double before = rt.time().time();
        Frame(frameTime);
        if (rt.time().time() <= before) break;  // time is paused (time scale 0)
    }
}

void Host::Press(Vector2 screen) {
    pointer_ = screen;
    pressed_ = true;
    runtime().input().Queue({PointerAction::Kind::Down, 0, screen});
}

void Host::MoveTo(Vector2 screen) {
    pointer_ = screen;
    runtime().input().Queue({PointerAction::Kind::Move, 0, screen});
}

void Host::Release() {
    // A release without a press queues nothing.
    if (!pressed_) return;
    pressed_ = false;
    runtime().input().Queue({PointerAction::Kind::Up, 0, pointer_});
}

void Host::PressBack() {
    runtime().input().QueueKey(Key::Back);
}

bool Host::Screenshot(const std::filesystem::path&, std::string& error) {
    error = "a headless run draws nothing (run with --window for screenshots)";
    return false;
}

}  // namespace rt
