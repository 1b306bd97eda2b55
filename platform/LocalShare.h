#pragma once
// Sharing that keeps everything on the device, as the window and the browser
// page do: the screenshot (when there is one) is kept by the backend (a file
// in the pictures folder, a download), the text and address go to the
// clipboard, and a toast says what was done. Toasts stay on screen for their
// length; shares and toasts go to the trace as headless runs record them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Share.h"
#include "platform/Toasts.h"

namespace rt {

class Log;
class Trace;

class LocalShare : public ShareService {
  public:
    void SetRecords(Trace* trace, Log* log) {
        trace_ = trace;
        log_ = log;
    }
    // Takes a picture of the current screen, for a share that asks for one.
    std::function<std::shared_ptr<const Picture>()> captureScreen;

    void Share(ShareRequest request) override;
    void ShowToast(const std::string& text, ToastLength length) override;

    // Moves the toasts on by `seconds` of real time, dropping those that are over.
    void Advance(double seconds) { toasts_.Advance(seconds); }
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> visibleToasts() const { return toasts_.visible(); }

  protected:
    // `target`: what a finished share reports it went to ("desktop", "browser").
    explicit LocalShare(std::string target) : target_(std::move(target)) {}
    // Keeps the shared picture: the toast's words for what was done, or an
    // empty text when it could not be kept (logged).
    virtual std::string KeepPicture(const Picture& picture) = 0;
    // Puts `text` on the clipboard; false when that failed.
    virtual bool CopyText(const std::string& text) = 0;
    Log* log() const { return log_; }

  private:
    std::string target_;
    Trace* trace_ = nullptr;
    Log* log_ = nullptr;
    ToastShelf toasts_;
};

}  // namespace rt
