#pragma once
// Sharing on the desktop, which has no share sheet: the screenshot (when
// there is one) is saved as a PNG in the user's pictures folder, the text
// and address go to the clipboard, and a toast says what happened. Toasts
// stay on screen for their length; shares and toasts go to the trace as
// headless runs record them.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Share.h"
#include "platform/sdl/Toasts.h"

namespace rt {

class Log;
class Trace;

class SdlShare : public ShareService {
  public:
    SdlShare();
    void SetRecords(Trace* trace, Log* log) {
        trace_ = trace;
        log_ = log;
    }
    // Where shared pictures are saved ($XDG_PICTURES_DIR, else ~/Pictures).
    std::filesystem::path picturesDirectory;

    void Share(ShareRequest request) override;
    void ShowToast(const std::string& text, ToastLength length) override;

    // Moves the toasts on by `seconds` of real time, dropping those that are over.
    void Advance(double seconds) { toasts_.Advance(seconds); }
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> visibleToasts() const { return toasts_.visible(); }

  private:
    Trace* trace_ = nullptr;
    Log* log_ = nullptr;
    ToastShelf toasts_;
    int saved_ = 0;
};

// The user's pictures folder from the XDG user-dirs file, else ~/Pictures.
std::filesystem::path UserPicturesDirectory();

}  // namespace rt
