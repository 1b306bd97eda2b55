/*
 * Times a vibration's shake against the clock last given to SetTime, and keeps the pid of a
 * started opener until ReapChildren, run before the next opening and on destruction, finds that it
 * has ended.
 */
#include "platform/sdl/SdlDevice.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace rt {

namespace {
constexpr double kShakeSeconds = 0.25;
constexpr float kShakeDesignUnits = 12;
}  // namespace

SdlDevice::~SdlDevice() {
    ReapChildren();
}

void SdlDevice::ApplyKeepAwake(bool keepAwake) {
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlDevice::ShowVibration() {
    vibratedAt_ = now_;
    if (log_) log_->Info("vibrate: shown as a short shake");
}

Vector2 SdlDevice::ShakeOffset() const {
    const double t = now_ - vibratedAt_;
    // vibratedAt_ starts at -1, so nothing shakes before the first vibration.
    if (vibratedAt_ < 0 || t < 0 || t >= kShakeSeconds) return {};
    // A few quick swings that die away.
    const double fade = 1 - t / kShakeSeconds;
    // Six swings fit in the quarter second (24 a second); halfway, at 0.125 s, the fade is 0.5 and
    // the reach at most 6 units.
    return {float(std::sin(t * 2 * 3.14159265358979 * 24) * fade) * kShakeDesignUnits, 0};
}

void SdlDevice::OpenAddress(const std::string& address) {
    ReapChildren();
    // The address is one argument of its own: no shell ever reads it.
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (failed) {
        if (log_) log_->Warning("cannot open " + address + ": " + std::strerror(failed));
        return;
    }
    children_.push_back(pid);
}

void SdlDevice::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        // WNOHANG gives 0 for a child still running, which stays listed; an ended child or an
        // error drops the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace rt
