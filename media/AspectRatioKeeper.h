#pragma once
// Keeps its object's rectangle at one aspect ratio inside its parent: as
// large as fits (FitInParent) or as small as covers it (EnvelopeParent),
// centred. It acts only while enabled.

#include "platform/Component.h"
#include "platform/Layout.h"

class AspectRatioKeeper : public rt::Component {
  public:
    enum class Mode { FitInParent, EnvelopeParent };
    Mode mode = Mode::FitInParent;
    float aspectRatio = 1;  // width / height

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    // Sets the rectangle now.
    void Fit();

    static void Describe(rt::TypeBuilder<AspectRatioKeeper>& t);
};
