#pragma once
// Sharing in the browser, which keeps the drawing on the device: the
// screenshot (when there is one) is offered as a PNG download and the text
// and address go to the page's clipboard.

#include <string>

#include "platform/LocalShare.h"

namespace rt {

class WebShare final : public LocalShare {
  public:
    WebShare() : LocalShare("browser") {}
    // A scripted page records shares without downloading.
    void SetScripted(bool scripted) { scripted_ = scripted; }

  private:
    std::string KeepPicture(const Picture& picture) override;
    bool CopyText(const std::string& text) override;
    bool scripted_ = false;
    int saved_ = 0;
};

}  // namespace rt
