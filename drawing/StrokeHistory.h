#pragma once
// What the last strokes painted over, so that they can be taken back one by
// one. Before a stroke first writes into a square tile of the board, the
// tile's pixels are kept, run-length encoded (a board is mostly flat
// colour); undoing the stroke puts exactly those tiles back. Pixels of a
// tile that the stroke did not touch get back the values they already have,
// so an undo changes nothing outside what its stroke changed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Math.h"

namespace rt {
struct Picture;
}

class StrokeHistory {
  public:
    static constexpr int kTile = 16;  // tile side in pixels

    // Keeps the last `depth` strokes.
    explicit StrokeHistory(std::size_t depth = 30) : depth_(depth) {}

    // Forgets every stroke (a new or another board of this size).
    void Reset(int width, int height);

    void BeginStroke();
    // Called before pixels of `area` (rows as the picture stores them) are
    // written by the open stroke; keeps the tiles it meets for the first time.
    void Cover(const rt::Picture& picture, const rt::RectInt& area);
    // Ends the open stroke; one that covered nothing is not kept.
    void EndStroke();
    bool strokeOpen() const { return open_; }

    // Strokes that can be undone.
    std::size_t count() const { return strokes_.size(); }
    // Puts back what the last stroke painted over (ending it first if it is
    // still open). Returns the rectangle written, empty when there was none.
    rt::RectInt UndoLast(rt::Picture& picture);

  private:
    struct Tile {
        int index;                        // tile number, row after row
        std::vector<std::uint32_t> runs;  // pairs of run length and RGBA pixel
    };
    struct Stroke {
        std::vector<Tile> tiles;
        rt::RectInt area;  // the tiles' rectangle
    };
    rt::RectInt TileRect(int index) const;

    std::size_t depth_;
    int width_ = 0, height_ = 0, columns_ = 0;
    std::deque<Stroke> strokes_;
    // For each tile, the number of the stroke that kept it last.
    std::vector<std::uint32_t> keptBy_;
    std::uint32_t strokeNumber_ = 0;
    bool open_ = false;
};
