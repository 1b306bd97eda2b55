#pragma once
// The system's share sheet and short toast messages.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace rt {

struct Picture;

enum class ShareResult { Unknown, Shared, NotShared };
enum class ToastLength { Short, Long };

struct ShareRequest {
    std::string text;
    std::string address;
    std::shared_ptr<const Picture> screenshot;
    // The backend attaches a picture of the current screen as `screenshot`.
    bool attachScreenshot = false;
    std::vector<std::string> excludedTargets;
    Vector2 popoverPosition;  // where a tablet's popover points (the last touch)
    std::function<void(ShareResult, const std::string& target)> onFinished;
};

class Trace;

// What every backend writes to the trace for a share and a toast.
void RecordShare(Trace& trace, const ShareRequest& request);
void RecordToast(Trace& trace, const std::string& text, ToastLength length);

class ShareService {
  public:
    virtual ~ShareService() = default;
    virtual void Share(ShareRequest request) = 0;
    virtual void ShowToast(const std::string& text, ToastLength length) = 0;
};

}  // namespace rt
