/*
 * Saves board pixels before they are painted over and writes them back on undo. Reset has to give
 * the board's size first, because Cover and UndoLast ignore a picture of any other size. A stroke
 * then runs from BeginStroke through calls of Cover to EndStroke, which also trims the oldest
 * strokes. The stroke number in keptBy_ makes sure a tile is saved once per stroke, with its
 * pixels from before that stroke.
 */
#include "drawing/StrokeHistory.h"

#include <algorithm>
#include <cstring>

#include "platform/Resources.h"

namespace {

std::uint32_t PixelAt(const rt::Picture& picture, int x, int y) {
    std::uint32_t value;
    // The pixels are addressed as bytes, four to a pixel, and memcpy reads them without needing
    // alignment. The caller must keep x and y inside the picture.
    std::memcpy(&value,
                &picture.pixels[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4],
                4);
    return value;
}

}  // namespace

void StrokeHistory::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so that a partial tile counts: a width of 100 gives 115 / 16 = 7 columns, the last
    // one 4 pixels wide.
    columns_ = (width_ + kTile - 1) / kTile;
    const int rows = (height_ + kTile - 1) / kTile;
    strokes_.clear();
    keptBy_.assign(std::size_t(columns_) * std::size_t(rows), 0);
    open_ = false;
}

rt::RectInt StrokeHistory::TileRect(int index) const {
    const rt::RectInt tile{(index % columns_) * kTile, (index / columns_) * kTile, kTile, kTile};
    return tile.Intersect({0, 0, width_, height_});
}

void StrokeHistory::BeginStroke() {
    if (open_) EndStroke();
    open_ = true;
    strokes_.push_back({});
    // Numbers only grow, so a tile kept by an earlier stroke is kept again.
    if (++strokeNumber_ == 0) {
        std::fill(keptBy_.begin(), keptBy_.end(), 0);
        strokeNumber_ = 1;
    }
}

void StrokeHistory::Cover(const rt::Picture& picture, const rt::RectInt& area) {
    if (!open_ || picture.width != width_ || picture.height != height_) return;
    const rt::RectInt inside = area.Intersect({0, 0, width_, height_});
    if (inside.empty()) return;
    Stroke& stroke = strokes_.back();
    // The last tile comes from the last pixel inside, hence the - 1: x = 0 with width 16 stays in
    // tile 0 and does not take in tile 1.
    for (int ty = inside.y / kTile; ty <= (inside.y + inside.height - 1) / kTile; ++ty)
        for (int tx = inside.x / kTile; tx <= (inside.x + inside.width - 1) / kTile; ++tx) {
            const int index = ty * columns_ + tx;
            if (keptBy_[std::size_t(index)] == strokeNumber_) continue;
            keptBy_[std::size_t(index)] = strokeNumber_;
            const rt::RectInt r = TileRect(index);
            Tile tile{index, {}};
            for (int y = r.y; y < r.y + r.height; ++y)
                for (int x = r.x; x < r.x + r.width; ++x) {
                    const std::uint32_t pixel = PixelAt(picture, x, y);
                    // Each run is a length followed by its pixel, so back() is the latest pixel
                    // and the element before it is its length. Pixels A A B are stored as 2, A, 1,
                    // B.
                    if (!tile.runs.empty() && tile.runs.back() == pixel)
                        ++tile.runs[tile.runs.size() - 2];
                    else
                        tile.runs.insert(tile.runs.end(), {1, pixel});
                }
            tile.runs.shrink_to_fit();
            stroke.tiles.push_back(std::move(tile));
            stroke.area = stroke.area.Union(r);
        }
}

void StrokeHistory::EndStroke() {
    if (!open_) return;
    open_ = false;
    // An empty stroke would cost the user an undo that changes nothing.
    if (strokes_.back().tiles.empty()) strokes_.pop_back();
    while (strokes_.size() > depth_) strokes_.pop_front();
}

rt::RectInt StrokeHistory::UndoLast(rt::Picture& picture) {
    EndStroke();
    if (strokes_.empty() || picture.width != width_ || picture.height != height_) return {};
    Stroke stroke = std::move(strokes_.back());
    strokes_.pop_back();
    for (const Tile& tile : stroke.tiles) {
        const rt::RectInt r = TileRect(tile.index);
        int i = 0;  // the pixel of the tile, row after row
        for (std::size_t run = 0; run + 1 < tile.runs.size(); run += 2)
            for (std::uint32_t n = 0; n < tile.runs[run]; ++n, ++i) {
                // Rows have the clipped width, in the order Cover stored them: in a tile at x = 96
                // that is 4 wide, i = 5 is x = 97 in the second row.
                const std::size_t x = std::size_t(r.x + i % r.width);
                const std::size_t y = std::size_t(r.y + i / r.width);
                std::memcpy(&picture.pixels[(y * std::size_t(width_) + x) * 4], &tile.runs[run + 1],
                            4);
            }
    }
    return stroke.area;
}
