#pragma once
// Sharing on the desktop, which has no share sheet: the screenshot (when
// there is one) is saved as a PNG in the user's pictures folder and the text
// and address go to the system clipboard.

#include <filesystem>
#include <string>

#include "platform/LocalShare.h"

namespace rt {

class SdlShare final : public LocalShare {
  public:
    SdlShare();
    // Where shared pictures are saved ($XDG_PICTURES_DIR, else ~/Pictures).
    std::filesystem::path picturesDirectory;

  private:
    std::string KeepPicture(const Picture& picture) override;
    bool CopyText(const std::string& text) override;
    int saved_ = 0;
};

// The user's pictures folder from the XDG user-dirs file, else ~/Pictures.
std::filesystem::path UserPicturesDirectory();

}  // namespace rt
