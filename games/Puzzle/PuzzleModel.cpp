/*
 * Works out the puzzle's rules from plain values. Cells read from part names give both the stage's
 * kind and the test for a solved stage; the kind then picks the axis a drag may use and the way a
 * part comes in. Nothing is kept between calls, so the caller holds the slots, the bounds and the
 * running delay.
 */
#include "games/Puzzle/PuzzleModel.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

bool IsDigit(char c) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The next run of digits of `text` from `at` as a number; moves `at` past it.
std::optional<int> NextNumber(std::string_view text, std::size_t& at) {
    while (at < text.size() && !IsDigit(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == at) return std::nullopt;
    int value = 0;
    const auto read = std::from_chars(text.data() + at, text.data() + end, value);
    at = end;
    if (read.ec != std::errc()) return std::nullopt;
    return value;
}

// How far off the screen a strip that slides in starts.
constexpr float kFarOff = 50;

}  // namespace

// In "Part (2,3)" the first search stops after the 2 and the second goes on from there to the 3.
// Earlier digits count too: "Part2 (1,3)" gives row 2, column 1.
std::optional<PuzzleCell> CellOfName(std::string_view name) {
    std::size_t at = 0;
    const std::optional<int> row = NextNumber(name, at);
    const std::optional<int> col = row ? NextNumber(name, at) : std::nullopt;
    if (!col) return std::nullopt;
    return PuzzleCell{*row, *col};
}

PuzzleType StageType(const std::vector<PuzzleCell>& cells) {
    auto all = [&](auto test) { return std::all_of(cells.begin(), cells.end(), test); };
    if (all([](const PuzzleCell& c) { return c.col == 1; })) return PuzzleType::Vertical;
    if (all([](const PuzzleCell& c) { return c.row == 1; })) return PuzzleType::Horizontal;
    return PuzzleType::Mixed;
}

void TradeSlots(PuzzleSlot& dragged, PuzzleSlot& met) {
    std::swap(dragged, met);
}

bool IsSolved(const std::vector<PlacedPart>& parts) {
    return std::all_of(parts.begin(), parts.end(), [](const PlacedPart& part) {
        const std::optional<PuzzleCell> home = CellOfName(part.name);
        return home && *home == part.cell;
    });
}

SlotBounds BoundsOf(const std::vector<rt::Vector2>& positions) {
    if (positions.empty()) return {};
    // Seeded from a real position, since the defaults of -1 would win over slots that all lie
    // above or below that value.
    SlotBounds b{positions[0].x, positions[0].x, positions[0].y, positions[0].y};
    for (const rt::Vector2& p : positions) {
        b.MinX = std::min(b.MinX, p.x);
        b.MaxX = std::max(b.MaxX, p.x);
        b.MinY = std::min(b.MinY, p.y);
        b.MaxY = std::max(b.MaxY, p.y);
    }
    return b;
}

rt::Vector2 DragPosition(PuzzleType type, rt::Vector2 current, rt::Vector2 pointer,
                         const SlotBounds& bounds) {
    const float x = std::clamp(pointer.x, bounds.MinX, bounds.MaxX);
    const float y = std::clamp(pointer.y, bounds.MinY, bounds.MaxY);
    switch (type) {
        case PuzzleType::Vertical:
            return {current.x, y};
        case PuzzleType::Horizontal:
            return {x, current.y};
        default:
            return {x, y};
    }
}

PuzzleEntry EntryOf(PuzzleType type, rt::Vector2 original, rt::Vector2 screen, PuzzleCell slot,
                    float interval) {
    switch (type) {
        case PuzzleType::Horizontal:
            // The slot number is the time in seconds, so strips come to rest in order: column 1
            // after 1 s, column 3 after 3 s. On a screen 1080 high the start is at y = -1130.
            return {true, {original.x, -screen.y - kFarOff}, float(slot.col), 0};
        case PuzzleType::Vertical:
            return {true, {-screen.x - kFarOff, original.y}, float(slot.row), 0};
        default:
            return {false, {}, 0, interval};
    }
}
