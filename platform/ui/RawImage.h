#pragma once
// A texture control: shows a picture as it is, through a texture-coordinate
// window. The picture may be owned elsewhere and written while it shows (a
// drawing canvas paints into its pixels, a video player puts its frames
// there); the writer marks each change, of the whole picture or of a
// rectangle of it, so that a renderer uploads again only what changed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Graphic.h"

namespace rt {

struct Picture;

class RawImage : public Graphic {
  public:
    const std::shared_ptr<const Picture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<const Picture> texture);
    // The whole picture changed.
    void MarkTextureChanged();
    // Only `area` changed (in pixels, rows counted as the picture stores them,
    // the top row first). An empty area changes nothing.
    void MarkTextureChanged(const RectInt& area);
    // Grows with every new texture or pixel change.
    std::uint64_t textureRevision() const { return textureRevision_; }
    // What changed after `revision`: an empty rectangle when nothing did, the
    // rectangle holding every change since, or nothing (no value) when the
    // whole picture has to be taken again (a new texture, a whole change, or
    // a revision older than the changes this image remembers).
    std::optional<RectInt> ChangedSince(std::uint64_t revision) const;

    // The part of the texture shown, in texture fractions (0..1).
    Rect uvRect{0, 0, 1, 1};

    static void Describe(TypeBuilder<RawImage>& t);

  private:
    // The most recent changes; older ones count as whole changes.
    static constexpr std::size_t kRememberedChanges = 16;
    struct Change {
        std::uint64_t revision;
        std::optional<RectInt> area;  // none: the whole picture
    };
    void Remember(std::optional<RectInt> area);

    std::shared_ptr<const Picture> texture_;
    std::uint64_t textureRevision_ = 0;
    std::vector<Change> changes_;
};

}  // namespace rt
