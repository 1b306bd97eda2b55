#pragma once
// A picture control: a picture tinted by the colour, optionally filled only
// in part (horizontal, vertical or radial fill), optionally keeping the
// picture's aspect inside its rectangle.

#include <memory>

#include "platform/ui/Graphic.h"

namespace rt {

struct Picture;

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }

    // Fill: with `filled` off the whole picture shows; fillAmount 0..1.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);

  private:
    std::shared_ptr<const Picture> picture_;
    float fillAmount_ = 1;
};

}  // namespace rt
