#pragma once
// The decisions of the puzzle game, apart from any scene: the slot a part's
// name says it belongs in, the kind of a stage, where a dragged part may go,
// how parts come in when a stage starts, trading slots, and when a stage is
// solved.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

// The kind of a stage: one column of strips stacked up (the parts move up
// and down), one row of strips side by side (they move sideways), or a grid
// (they move freely). None: not known yet.
enum class PuzzleType { None = 0, Vertical = 1, Horizontal = 2, Mixed = 3 };

// A slot of a stage's picture, rows and columns from 1.
struct PuzzleCell {
    int row = 0, col = 0;
    bool operator==(const PuzzleCell&) const = default;
};

// The slot a part's name says it belongs in: the first and second runs of
// digits ("Part (2,3)" is row 2, column 3); none without two numbers.
std::optional<PuzzleCell> CellOfName(std::string_view name);

// A stage's kind from the slots its parts belong in: Vertical when every
// part is in column 1 (a single part too), else Horizontal when every part
// is in row 1, else Mixed.
PuzzleType StageType(const std::vector<PuzzleCell>& cells);

// Where a part stands: the position of the slot it occupies and that slot.
struct PuzzleSlot {
    rt::Vector2 position;
    PuzzleCell cell;
};

// The dragged part trades slots with the part it met: the met one takes the
// dragged one's slot (and slides there), the dragged one the met one's.
void TradeSlots(PuzzleSlot& dragged, PuzzleSlot& met);

// One part for the arrangement test: its name and the slot it occupies.
struct PlacedPart {
    std::string name;
    PuzzleCell cell;
};
// Solved when every part occupies the slot its name says; never with a
// part whose name gives no slot.
bool IsSolved(const std::vector<PlacedPart>& parts);

// The smallest and largest slot positions of a stage.
struct SlotBounds {
    float MinX = -1, MaxX = -1, MinY = -1, MaxY = -1;
};
SlotBounds BoundsOf(const std::vector<rt::Vector2>& positions);

// Where a dragged part goes for the finger at `pointer`: along the strips'
// one way of moving (Vertical: up and down, Horizontal: sideways), freely
// in a grid, never past the outermost slots.
rt::Vector2 DragPosition(PuzzleType type, rt::Vector2 current, rt::Vector2 pointer,
                         const SlotBounds& bounds);

// How a part comes in when its stage starts: a slide from `from` over
// `seconds` (strips: from below the screen, or from its left), or a fade
// after `fadeDelay` (grids; the parts follow one another).
struct PuzzleEntry {
    bool slides = false;
    rt::Vector2 from;
    float seconds = 0;
    float fadeDelay = 0;
};
// `screen`: the screen's size; `original`: the part's slot position on it;
// `interval`: the fade delay reached with this part.
PuzzleEntry EntryOf(PuzzleType type, rt::Vector2 original, rt::Vector2 screen, PuzzleCell slot,
                    float interval);
