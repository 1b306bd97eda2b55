/*
 * Tracks changes to a shown picture as a growing revision number plus a short log of changed
 * areas. Setting a texture or marking a change adds one log entry; a reader keeps the last
 * revision it handled and asks ChangedSince for the union of what followed.
 */
#include "platform/ui/RawImage.h"

namespace rt {

void RawImage::SetTexture(std::shared_ptr<const Picture> texture) {
    texture_ = std::move(texture);
    MarkTextureChanged();
}

void RawImage::MarkTextureChanged() {
    Remember(std::nullopt);
}

void RawImage::MarkTextureChanged(const RectInt& area) {
    if (!area.empty()) Remember(area);
}

void RawImage::Remember(std::optional<RectInt> area) {
    ++textureRevision_;
    // Drops the oldest entry to keep the log at 16. At revision 20 it holds 5 to 20, so a reader
    // at 4 still gets an area, but one at 3 must take the whole picture.
    if (changes_.size() == kRememberedChanges) changes_.erase(changes_.begin());
    changes_.push_back({textureRevision_, area});
}

std::optional<RectInt> RawImage::ChangedSince(std::uint64_t revision) const {
    // A revision ahead of the counter cannot be matched to this log, so it asks for the whole
    // picture.
    if (revision >= textureRevision_)
        return revision == textureRevision_ ? std::optional(RectInt{}) : std::nullopt;
    // Every change after `revision` must still be remembered.
    if (changes_.empty() || changes_.front().revision > revision + 1) return std::nullopt;
    RectInt all;
    for (const Change& change : changes_) {
        if (change.revision <= revision) continue;
        if (!change.area) return std::nullopt;
        all = all.Union(*change.area);
    }
    return all;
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
