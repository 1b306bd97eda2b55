#pragma once
// A TrueType/OpenType font for the renderer: measures and wraps text, and
// renders glyphs on demand into one atlas picture (white, with the glyph's
// coverage as alpha) at a few pixel sizes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

class Font {
  public:
    static constexpr int kAtlasSize = 1024;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads the font file; false with the reason in `error`.
    bool Load(const std::filesystem::path& file, std::string& error);

    // Vertical metrics of text of `size` (the em size, in any unit).
    float Ascent(float size) const;
    float LineHeight(float size) const;
    // The pen advance from `codepoint` to `next` (0: none), kerning included.
    float Advance(std::uint32_t codepoint, std::uint32_t next, float size) const;

    struct Line {
        std::vector<std::uint32_t> codepoints;
        float width = 0;
    };
    // Breaks UTF-8 `text` into lines no wider than `maxWidth` (at spaces, or
    // inside a word wider than a line) and at each line break.
    std::vector<Line> Wrap(std::string_view text, float size, float maxWidth) const;

    // A glyph in the atlas, rendered at `pixels` (the em size in pixels).
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas, top row first
        float left = 0, top = 0;                  // from the pen, in pixels, y up
    };
    // The glyph, rendered now when new; null when the atlas is full (ClearAtlas
    // then makes room, and every glyph handed out before is void).
    const Glyph* Get(std::uint32_t codepoint, int pixels);
    void ClearAtlas();

    // The atlas picture (RGBA8, top row first).
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // A rectangle of atlas pixels, top row first.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool operator==(const Region&) const = default;
    };
    // The part of the atlas that changed since the last call: the bounds of
    // the glyphs rendered since, or all of it after ClearAtlas; empty when
    // nothing changed.
    Region TakeAtlasChange();
    bool atlasChanged() const { return !changed_.empty(); }

  private:
    float Scale(float size) const;
    struct Info;
    std::unique_ptr<Info> info_;
    std::vector<std::uint8_t> data_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::unordered_map<std::uint32_t, int> advances_;
    std::map<std::pair<std::uint32_t, int>, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    Region changed_;
};

// The codepoints of UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace rt
