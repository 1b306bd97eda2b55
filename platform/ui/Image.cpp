/*
 * Computes where a picture lands in its rectangle and which part of it shows, and reads the image
 * settings from a layout. FitPicture is a pure function of its arguments: contain shrinks the
 * drawn rectangle and keeps the full picture, while cover keeps the rectangle and narrows the
 * texture window.
 */
#include "platform/ui/Image.h"

namespace rt {

FittedPicture FitPicture(const Rect& rect, Vector2 pivot, Vector2 pictureSize, ImageFit fit) {
    FittedPicture out{rect};
    // The negated comparisons also catch NaN; past this point both divisions have positive
    // divisors.
    if (fit == ImageFit::Stretch || !(pictureSize.x > 0) || !(pictureSize.y > 0) ||
        !(rect.width > 0) || !(rect.height > 0))
        return out;
    const float aspect = pictureSize.x / pictureSize.y;
    const bool wider = rect.width / rect.height > aspect;  // the rectangle is wider
    if (fit == ImageFit::Contain) {
        if (wider) {
            // A square picture in a 200 by 100 rectangle becomes 100 wide, and a pivot x of 0.5
            // moves it 50 to the right.
            const float w = rect.height * aspect;
            out.rect.x += (rect.width - w) * pivot.x;
            out.rect.width = w;
        } else {
            const float h = rect.width / aspect;
            out.rect.y += (rect.height - h) * pivot.y;
            out.rect.height = h;
        }
        return out;
    }
    // Cover: the share of the picture the rectangle's shape takes, centred.
    if (wider) {
        // The same square picture in that rectangle shows half its height, from 0.25 to 0.75.
        const float shown = aspect / (rect.width / rect.height);
        out.uvMin.y = (1 - shown) / 2;
        out.uvMax.y = 1 - out.uvMin.y;
    } else {
        const float shown = (rect.width / rect.height) / aspect;
        out.uvMin.x = (1 - shown) / 2;
        out.uvMax.x = 1 - out.uvMin.x;
    }
    return out;
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Image::Describe(TypeBuilder<Image>& t) {
    DescribeGraphic(t);
    t.Property("picture", &Image::SetPicture)
        .Field("filled", &Image::filled)
        .Custom("fillMethod",
                [](Image& image, const json& v, LayoutContext&) {
                    // An unknown name returns false and leaves the current method as it was.
                    return ReadNamed(v, image.fillMethod,
                                     {{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial360", FillMethod::Radial360}});
                })
        .Property("fillAmount", &Image::SetFillAmount)
        .Custom("fit",
                [](Image& image, const json& v, LayoutContext&) {
                    return ReadNamed(v, image.fit,
                                     {{"stretch", ImageFit::Stretch},
                                      {"contain", ImageFit::Contain},
                                      {"cover", ImageFit::Cover}});
                })
        .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace rt
