#include "platform/ui/RawImage.h"

namespace rt {

void RawImage::SetTexture(std::shared_ptr<const Picture> texture) {
    texture_ = std::move(texture);
    MarkTextureChanged();
}

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    DescribeGraphic(t);
    t.Property("texture", &RawImage::SetTexture)
        .Custom("uvRect", [](RawImage& image, const json& v, LayoutContext&) {
            if (!v.is_array() || v.size() != 4) return false;
            for (auto& n : v)
                if (!n.is_number()) return false;
            image.uvRect = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                            v[3].get<float>()};
            return true;
        });
}

}  // namespace rt
