#pragma once
// A picture control: a picture tinted by the colour, optionally filled only
// in part (horizontal, vertical or radial fill), optionally keeping the
// picture's aspect inside its rectangle.

#include "platform/ui/Graphic.h"

namespace rt {

struct Picture;

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    const Picture* picture() const { return picture_; }
    void SetPicture(const Picture* picture) { picture_ = picture; }

    // Fill: with `filled` off the whole picture shows; fillAmount 0..1.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);

  private:
    const Picture* picture_ = nullptr;
    float fillAmount_ = 1;
};

}  // namespace rt
