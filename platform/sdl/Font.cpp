/*
 * Turns UTF-8 text into measured lines and glyph pictures with stb_truetype. Load has to succeed
 * first; Wrap then decodes the text and adds up Advance values to choose its breaks. Get packs
 * each new glyph into the shared atlas and widens a single changed rectangle, which the renderer
 * collects with TakeAtlasChange so that it uploads only that part. Metrics stay in font units and
 * are scaled on each call, so one cached advance serves every size.
 */
#include "platform/sdl/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace rt {

struct Font::Info {
    stbtt_fontinfo font;
};

Font::Font() : info_(std::make_unique<Info>()), atlas_(std::size_t(kAtlasSize) * kAtlasSize * 4) {
    ClearAtlas();
}

Font::~Font() = default;

bool Font::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be read leaves data_ empty and is turned away here, before stb_truetype
    // looks at it. The parsed info_ keeps pointing into data_, so the bytes must stay in place as
    // long as the font is used.
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
        error = "cannot read the font " + file.string();
        data_.clear();
        return false;
    }
    stbtt_GetFontVMetrics(&info_->font, &ascent_, &descent_, &lineGap_);
    // Both caches hold values of the font loaded before.
    advances_.clear();
    glyphs_.clear();
    ClearAtlas();
    return true;
}

float Font::Scale(float size) const {
    // With 2048 font units to the em and a size of 32, the factor is 1/64.
    return stbtt_ScaleForMappingEmToPixels(&info_->font, size);
}

float Font::Ascent(float size) const {
    return float(ascent_) * Scale(size);
}

float Font::LineHeight(float size) const {
    // descent_ is negative below the baseline, so subtracting it adds: 1900, -500 and 100 make
    // 2500 units.
    return float(ascent_ - descent_ + lineGap_) * Scale(size);
}

float Font::Advance(std::uint32_t codepoint, std::uint32_t next, float size) const {
    // The cache is filled from a const method, so measuring on two threads at once needs a lock
    // outside.
    auto it = advances_.find(codepoint);
    if (it == advances_.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_->font, int(codepoint), &advance, &bearing);
        it = advances_.emplace(codepoint, advance).first;
    }
    int kern = next ? stbtt_GetCodepointKernAdvance(&info_->font, int(codepoint), int(next)) : 0;
    return float(it->second + kern) * Scale(size);
}

// Greedy: each word joins the current line while the whole still fits. If only "aa" fits, "aa bb"
// gives "aa" and then "bb", without the space between them.
std::vector<Font::Line> Font::Wrap(std::string_view text, float size, float maxWidth) const {
    std::vector<Line> lines;
    const std::vector<std::uint32_t> cps = DecodeUtf8(text);
    auto width = [&](const std::vector<std::uint32_t>& run) {
        float w = 0;
        for (std::size_t i = 0; i < run.size(); ++i)
            w += Advance(run[i], i + 1 < run.size() ? run[i + 1] : 0, size);
        return w;
    };
    Line line;
    auto finish = [&] {
        line.width = width(line.codepoints);
        lines.push_back(std::move(line));
        line = {};
    };
    std::size_t i = 0;
    // The loop also runs once at the end of the text to close the last line, so empty text gives
    // one empty line and a final line break adds another.
    while (i <= cps.size()) {
        if (i == cps.size() || cps[i] == '\n') {
            finish();
            ++i;
            continue;
        }
        // The next word and the spaces before it.
        std::size_t end = i;
        while (end < cps.size() && cps[end] == ' ') ++end;
        while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') ++end;
        std::vector<std::uint32_t> candidate = line.codepoints;
        candidate.insert(candidate.end(), cps.begin() + std::ptrdiff_t(i),
                         cps.begin() + std::ptrdiff_t(end));
        // An empty line takes its word whatever the width; the loop further down cuts it if it is
        // too wide.
        if (line.codepoints.empty() || width(candidate) <= maxWidth) {
            line.codepoints = std::move(candidate);
        } else {
            finish();
            while (i < end && cps[i] == ' ') ++i;  // a wrapped line starts at its word
            line.codepoints.assign(cps.begin() + std::ptrdiff_t(i),
                                   cps.begin() + std::ptrdiff_t(end));
        }
        // A word wider than a whole line is broken between its letters.
        while (line.codepoints.size() > 1 && width(line.codepoints) > maxWidth) {
            // At least one letter stays on each line, so the loop advances even when a single
            // letter is wider than maxWidth.
            std::size_t fit = 1;
            while (fit < line.codepoints.size() &&
                   width({line.codepoints.begin(),
                          line.codepoints.begin() + std::ptrdiff_t(fit + 1)}) <= maxWidth)
                ++fit;
            std::vector<std::uint32_t> rest(line.codepoints.begin() + std::ptrdiff_t(fit),
                                            line.codepoints.end());
            line.codepoints.resize(fit);
            finish();
            line.codepoints = std::move(rest);
        }
        i = end;
    }
    return lines;
}

const Font::Glyph* Font::Get(std::uint32_t codepoint, int pixels) {
    auto key = std::make_pair(codepoint, pixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    const float scale = Scale(float(pixels));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&info_->font, int(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    Glyph glyph;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    glyph.left = float(x0);
    // stb_truetype counts y downwards from the baseline: a box from -20 to 5 gives a height of 25
    // and a top of 20.
    glyph.top = float(-y0);
    // Shelves of glyphs, one pixel apart so that filtering keeps them apart.
    constexpr int kGap = 1;
    // With shelfX_ at 1000 a glyph 30 wide would end at 1031, past 1024, so a new shelf starts
    // below the tallest glyph of this one.
    if (shelfX_ + glyph.width + kGap > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kGap;
        shelfHeight_ = 0;
    }
    if (glyph.width + kGap > kAtlasSize || shelfY_ + glyph.height + kGap > kAtlasSize)
        return nullptr;
    glyph.x = shelfX_ + kGap;
    glyph.y = shelfY_ + kGap;
    shelfX_ += glyph.width + kGap;
    shelfHeight_ = std::max(shelfHeight_, glyph.height);
    // A space has no pixels but is still stored, so that null keeps meaning a full atlas.
    if (glyph.width > 0 && glyph.height > 0) {
        std::vector<unsigned char> coverage(std::size_t(glyph.width) * std::size_t(glyph.height));
        stbtt_MakeCodepointBitmap(&info_->font, coverage.data(), glyph.width, glyph.height,
                                  glyph.width, scale, scale, int(codepoint));
        for (int row = 0; row < glyph.height; ++row)
            for (int col = 0; col < glyph.width; ++col) {
                std::uint8_t* px =
                    &atlas_[(std::size_t(glyph.y + row) * kAtlasSize + std::size_t(glyph.x + col)) *
                            4];
                px[3] = coverage[std::size_t(row) * std::size_t(glyph.width) + std::size_t(col)];
            }
        if (changed_.empty()) {
            changed_ = {glyph.x, glyph.y, glyph.width, glyph.height};
        } else {
            // The right and bottom edges are taken before x and y move, since they are worked out
            // from the old corner.
            const int right = std::max(changed_.x + changed_.width, glyph.x + glyph.width);
            const int bottom = std::max(changed_.y + changed_.height, glyph.y + glyph.height);
            changed_.x = std::min(changed_.x, glyph.x);
            changed_.y = std::min(changed_.y, glyph.y);
            changed_.width = right - changed_.x;
            changed_.height = bottom - changed_.y;
        }
    }
    // Map entries do not move when others are added, so this pointer holds until the glyphs are
    // cleared.
    return &glyphs_.emplace(key, glyph).first->second;
}

void Font::ClearAtlas() {
    glyphs_.clear();
    for (std::size_t i = 0; i < atlas_.size(); i += 4) {
        // Empty pixels are white too, so filtering at a glyph's edge fades its alpha without
        // darkening its colour.
        atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
        atlas_[i + 3] = 0;
    }
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    changed_ = {0, 0, kAtlasSize, kAtlasSize};
}

Font::Region Font::TakeAtlasChange() {
    return std::exchange(changed_, Region{});
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow. C3 A9 has one: 3 from the lead,
        // shifted by six, plus 29 hex gives E9.
        const int extra = lead < 0x80         ? 0
                          : (lead >> 5) == 6  ? 1
                          : (lead >> 4) == 14 ? 2
                          : (lead >> 3) == 30 ? 3
                                              : -1;
        std::uint32_t cp = extra == 0   ? lead
                           : extra == 1 ? lead & 0x1Fu
                           : extra == 2 ? lead & 0x0Fu
                                        : lead & 0x07u;
        // The last byte of the sequence must lie inside the text, or the loop would read past the
        // end.
        bool ok = extra >= 0 && i + std::size_t(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding can pick up again at a valid lead byte right
            // after the bad one.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace rt
