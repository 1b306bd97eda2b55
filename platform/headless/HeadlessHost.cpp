#include "platform/headless/HeadlessHost.h"

#include "platform/FrameClock.h"
#include "platform/Input.h"

namespace rt {

HeadlessHost::HeadlessHost(RuntimeOptions options, ComponentRegistry& registry)
    : runtime_(std::move(options), Backend{device_, share_}, registry) {
    device_.SetTrace(&runtime_.trace());
    share_.SetTrace(&runtime_.trace());
}

void HeadlessHost::RunFrames(int frames) {
    for (int i = 0; i < frames && !runtime_.quitRequested(); ++i) runtime_.RunFrame(frameTime);
}

void HeadlessHost::RunFor(double seconds) {
    const double end = runtime_.time().time() + seconds;
    while (runtime_.time().time() + kTimeEpsilon < end && !runtime_.quitRequested()) {
        double before = runtime_.time().time();
        runtime_.RunFrame(frameTime);
        if (runtime_.time().time() <= before) break;  // time is paused (time scale 0)
    }
}

void HeadlessHost::Press(Vector2 screen) {
    pointer_ = screen;
    pressed_ = true;
    runtime_.input().Queue({PointerAction::Kind::Down, 0, screen});
}

void HeadlessHost::MoveTo(Vector2 screen) {
    pointer_ = screen;
    runtime_.input().Queue({PointerAction::Kind::Move, 0, screen});
}

void HeadlessHost::Release() {
    if (!pressed_) return;
    pressed_ = false;
    runtime_.input().Queue({PointerAction::Kind::Up, 0, pointer_});
}

void HeadlessHost::PressBack() {
    runtime_.input().QueueKey(Key::Back);
}

}  // namespace rt
