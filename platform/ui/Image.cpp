#include "platform/ui/Image.h"

namespace rt {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Image::Describe(TypeBuilder<Image>& t) {
    DescribeGraphic(t);
    t.Property("picture", &Image::SetPicture)
        .Field("filled", &Image::filled)
        .Custom("fillMethod",
                [](Image& image, const json& v, LayoutContext&) {
                    return ReadNamed(v, image.fillMethod,
                                     {{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial360", FillMethod::Radial360}});
                })
        .Property("fillAmount", &Image::SetFillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace rt
