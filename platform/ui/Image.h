#pragma once
// A picture control: a picture tinted by the colour, optionally filled only
// in part (horizontal, vertical or radial fill), fitted to its rectangle in
// one of three ways:
//
//   stretch  (the default) the picture fills the rectangle, its aspect lost;
//   contain  the picture's shape, as large as fits, kept at the pivot's side
//            of the rectangle (`preserveAspect` asks for this too);
//   cover    the picture's shape filling the whole rectangle, the overflow
//            cropped evenly on both sides (a background on any screen).

#include <memory>

#include "platform/ui/Graphic.h"

namespace rt {

struct Picture;

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageFit { Stretch, Contain, Cover };

// Where a picture of `pictureSize` pixels is drawn in `rect` (local space),
// and the part of it drawn, in picture fractions from its top-left corner.
struct FittedPicture {
    Rect rect;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
};
FittedPicture FitPicture(const Rect& rect, Vector2 pivot, Vector2 pictureSize, ImageFit fit);

class Image : public Graphic {
  public:
    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void SetPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }

    // Fill: with `filled` off the whole picture shows; fillAmount 0..1.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    ImageFit fit = ImageFit::Stretch;
    // Contain, when `fit` says nothing else.
    bool preserveAspect = false;
    // The fit it is drawn with.
    ImageFit drawnFit() const {
        return fit == ImageFit::Stretch && preserveAspect ? ImageFit::Contain : fit;
    }

    static void Describe(TypeBuilder<Image>& t);

  private:
    std::shared_ptr<const Picture> picture_;
    float fillAmount_ = 1;
};

}  // namespace rt
