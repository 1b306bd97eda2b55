#pragma once
// Sharing in the browser, which keeps the drawing on the device: the
// screenshot (when there is one) is offered as a PNG download, the text and
// address go to the clipboard, and a toast says what happened. Shares and
// toasts go to the trace as headless runs record them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Share.h"
#include "platform/sdl/Toasts.h"

namespace rt {

class Log;
class Trace;

class WebShare : public ShareService {
  public:
    void SetRecords(Trace* trace, Log* log) {
        trace_ = trace;
        log_ = log;
    }
    // A scripted page records shares without downloading.
    void SetScripted(bool scripted) { scripted_ = scripted; }

    // Takes a picture of the current screen, for a share that asks for one.
    std::function<std::shared_ptr<const Picture>()> captureScreen;

    void Share(ShareRequest request) override;
    void ShowToast(const std::string& text, ToastLength length) override;

    void Advance(double seconds) { toasts_.Advance(seconds); }
    std::vector<std::string> visibleToasts() const { return toasts_.visible(); }

  private:
    Trace* trace_ = nullptr;
    Log* log_ = nullptr;
    bool scripted_ = false;
    ToastShelf toasts_;
    int saved_ = 0;
};

}  // namespace rt
