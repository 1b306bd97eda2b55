#pragma once
// The share sheet and toasts of a run without a screen: every share succeeds
// at once, and shares and toasts are recorded to the trace when one is given
// and kept in plain lists for tests.

#include <string>
#include <vector>

#include "platform/Share.h"

namespace rt {

class Trace;

// A share as it was asked for, without its callback.
struct SharedItem {
    std::string text;
    std::string address;
    std::string screenshot;  // the picture's name; empty without one
    std::vector<std::string> excludedTargets;
};

struct ShownToast {
    std::string text;
    ToastLength length = ToastLength::Short;
};

class HeadlessShare : public ShareService {
  public:
    // Records go to `trace` from now on; none while it is null.
    void SetTrace(Trace* trace) { trace_ = trace; }

    // Records the share, then reports it shared to "headless". Nothing is
    // drawn, so an attached screenshot is an empty picture named "Screenshot".
    void Share(ShareRequest request) override;
    void ShowToast(const std::string& text, ToastLength length) override;

    const std::vector<SharedItem>& shares() const { return shares_; }
    const std::vector<ShownToast>& toasts() const { return toasts_; }

  private:
    Trace* trace_ = nullptr;
    std::vector<SharedItem> shares_;
    std::vector<ShownToast> toasts_;
};

}  // namespace rt
