/*
 * Shows the current stage's whole picture, enlarged, while the thumbnail is held down. Start saves
 * the resting size, place and picture; OnPointerDown works from those saved values and OnPointerUp
 * goes back to them, so repeated presses do not add up.
 */
#include "games/Puzzle/ThumbHelper.h"

#include <string>

#include "foundation/Utility.h"
#include "games/StageCounter.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kGrowth = 4;
// How much higher than half its height the held thumbnail stands.
constexpr float kRise = 20;
}  // namespace

std::string ThumbHelper::ThumbPath(int stage) {
    return "Images/Games/Puzzle/Stage_" + std::to_string(stage) + "/Thumb";
}

void ThumbHelper::Start() {
    rt::SceneObject& self = sceneObject();
    startSize_ = self.LocalRect().size();
    startSizeDelta_ = self.rect.sizeDelta;
    startPosition_ = self.localPosition;
    rt::SceneObject* thumb = runtime().tree().Find("Thumb");
    // If this fails, thumb_ stays empty, and a press still moves and enlarges the object but
    // changes no picture.
    if (auto* image = thumb ? thumb->GetComponent<rt::Image>() : nullptr) {
        thumb_ = image->ref<rt::Image>();
        startPicture_ = image->picture();
    } else {
        runtime().log().Error("ThumbHelper: the scene has no picture \"Thumb\"");
    }
}

void ThumbHelper::OnPointerDown(rt::PointerEventData& /*event*/) {
    rt::SceneObject& self = sceneObject();
    const std::string path = ThumbPath(StageCounter::StageIndex);
    rt::Asset<rt::Picture> whole = runtime().resources().LoadPicture(path);
    if (!whole) runtime().log().Error("ThumbHelper: no picture \"" + path + "\"");
    // A thumbnail 100 wide and 80 high rises by 80 / 2 + 20 = 60, and the next line adds 300 by
    // 240 to its size, making it four times as large.
    self.localPosition = startPosition_ + rt::Vector3{0, startSize_.y / 2 + kRise, 0};
    self.rect.sizeDelta = startSizeDelta_ + startSize_ * (kGrowth - 1);
    if (rt::Image* image = thumb_.get()) {
        image->SetPicture(whole);
        StopRoutine(fade_);
        fade_ = StartRoutine(Utility::FadeImage(*image, 0));
    }
}

void ThumbHelper::OnPointerUp(rt::PointerEventData& /*event*/) {
    rt::SceneObject& self = sceneObject();
    self.localPosition = {startPosition_.x, startPosition_.y, 0};
    self.rect.sizeDelta = startSizeDelta_;
    // Stopped before the colour is set, or a fade still running could go on changing it after the
    // release.
    StopRoutine(fade_);
    if (rt::Image* image = thumb_.get()) {
        image->SetPicture(startPicture_);
        image->SetColor(rt::Color::White());
    }
}
