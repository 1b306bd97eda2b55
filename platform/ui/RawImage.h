#pragma once
// A texture control: shows a picture as it is, through a texture-coordinate
// window. The picture may be owned elsewhere and written while it shows (a
// drawing canvas paints into its pixels); the writer calls
// MarkTextureChanged after each change so that a renderer uploads it again.

#include <cstdint>
#include <memory>

#include "platform/ui/Graphic.h"

namespace rt {

struct Picture;

class RawImage : public Graphic {
  public:
    const std::shared_ptr<const Picture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Picture> texture);
    void MarkTextureChanged() { ++textureRevision_; }
    // Grows with every new texture or pixel change.
    std::uint64_t textureRevision() const { return textureRevision_; }

    // The part of the texture shown, in texture fractions (0..1).
    Rect uvRect{0, 0, 1, 1};

    static void Describe(TypeBuilder<RawImage>& t);

  private:
    std::shared_ptr<const Picture> texture_;
    std::uint64_t textureRevision_ = 0;
};

}  // namespace rt
