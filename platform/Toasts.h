#pragma once
// The toasts a drawing backend shows over the scene: each stays on screen for
// its length (2 s short, 3.5 s long) of real time, the newest drawn lowest.

#include <string>
#include <vector>

#include "platform/Share.h"

namespace rt {

class ToastShelf {
  public:
    void Show(const std::string& text, ToastLength length) {
        toasts_.push_back({text, length == ToastLength::Long ? kLongSeconds : kShortSeconds});
    }
    // Moves the toasts on by `seconds`, dropping those that are over.
    void Advance(double seconds) {
        for (auto& t : toasts_) t.secondsLeft -= seconds;
        std::erase_if(toasts_, [](const Toast& t) { return t.secondsLeft <= 0; });
    }
    // The texts on screen, oldest first.
    std::vector<std::string> visible() const {
        std::vector<std::string> texts;
        for (auto& t : toasts_) texts.push_back(t.text);
        return texts;
    }

  private:
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;
    struct Toast {
        std::string text;
        double secondsLeft;
    };
    std::vector<Toast> toasts_;
};

}  // namespace rt
