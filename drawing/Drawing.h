#pragma once
// The drawing screen: keeps the canvas from painting while the pointer is
// over a control, goes home, shares a screenshot of the drawing, opens the
// drawing videos of the catalogue ("ScrollViewCatalog", its buttons named
// after their videos) in the video player, and slides the catalogue in and out.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "platform/Share.h"

class VPlayerControl;

class Drawing : public rt::Component {
  public:
    // Asset folder of the drawing videos (set in the layout).
    std::string VideoDrawingPath;
    rt::Ref<VPlayerControl> vPlayerControl;

    void Start() override;
    // The pointer gate: the canvas paints only while the pointer is over no control.
    void Update() override;

    // Handlers bound in the layout.
    void HomeButton_Clicked();
    void Screenshot_Clicked();
    void AnimalDrawButton_Clicked();
    void ExpandCollapseButton_Clicked();
    // The back key: back out of a video's full screen, close the video, or go home.
    void BackKey_Pressed();
    void ButtonAnimal_Clicked() {}
    void FinishedSharing(rt::ShareResult) {}

    static void Describe(rt::TypeBuilder<Drawing>& t);
};
