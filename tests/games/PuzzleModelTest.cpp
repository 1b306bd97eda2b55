// The puzzle's rules without a scene: the slot a name gives, the kind of a
// stage, the arrangement test, trading slots, where a dragged part may go
// and how parts come in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/Puzzle/PuzzleModel.h"

namespace {

// Checks the puzzle's free functions against tables of literal cases, with no runtime started and
// nothing shared between the tests. Part names are turned into slots first, and the tests of a
// stage's kind build on that step. The later tests work on plain slots, positions and bounds, so
// the expected values can be worked out by hand. A name handed to this helper has to hold a slot,
// because the result is dereferenced without a check; broken names are tested on CellOfName
// itself.
std::vector<PuzzleCell> Cells(const std::vector<std::string>& names) {
    std::vector<PuzzleCell> cells;
    for (const std::string& name : names) cells.push_back(*CellOfName(name));
    return cells;
}

TEST(PuzzleModelTest, ANameGivesItsSlotByItsFirstTwoNumbers) {
    EXPECT_EQ(CellOfName("Part (2,3)"), (PuzzleCell{2, 3}));
    EXPECT_EQ(CellOfName("Part (1,11)"), (PuzzleCell{1, 11}));
    // The blank after the comma and the trailing 3 change nothing: reading stops after the second
    // number.
    EXPECT_EQ(CellOfName("Part (10, 2) copy 3"), (PuzzleCell{10, 2}));
    // No number, one number, letters in place of numbers, and a row too large for a 32-bit int:
    // all four give an empty result rather than a partial slot.
    for (const char* broken : {"Part", "Part (2)", "Part (a,b)", "Part (99999999999,1)"})
        EXPECT_FALSE(CellOfName(broken)) << broken;
}

TEST(PuzzleModelTest, TheKindOfAStage) {
    struct Case {
        std::vector<std::string> parts;
        PuzzleType type;
    };
    // Column 1 throughout makes a stage Vertical, row 1 throughout makes it Horizontal, and the
    // rest are Mixed. A lone Part (1,1) meets both conditions and counts as Vertical, so the
    // column test has to win. Parts (2,2) and (2,3) share a row but come out Mixed, because that
    // row is not row 1.
    for (const Case& c : {
             Case{{"Part (1,1)", "Part (2,1)", "Part (3,1)"}, PuzzleType::Vertical},
             Case{{"Part (1,1)", "Part (1,2)", "Part (1,3)"}, PuzzleType::Horizontal},
             Case{{"Part (1,1)"}, PuzzleType::Vertical},
             // Column 11 is not column 1: one row of two strips.
             Case{{"Part (1,1)", "Part (1,11)"}, PuzzleType::Horizontal},
             Case{{"Part (1,1)", "Part (2,11)"}, PuzzleType::Mixed},
             Case{{"Part (1,1)", "Part (11,1)"}, PuzzleType::Vertical},
             Case{{"Part (1,1)", "Part (1,2)", "Part (2,1)", "Part (2,2)"}, PuzzleType::Mixed},
             Case{{"Part (2,2)", "Part (2,3)"}, PuzzleType::Mixed},
         }) {
        std::string names;
        for (const std::string& part : c.parts) names += part + " ";
        EXPECT_EQ(StageType(Cells(c.parts)), c.type) << names;
    }
}

TEST(PuzzleModelTest, SolvedWhenEveryPartStandsInItsOwnSlot) {
    struct Case {
        const char* what;
        std::vector<PlacedPart> parts;
        bool solved;
    };
    // The name holds the slot a part belongs in, the braces the slot it stands in. One part out of
    // place is enough to leave the stage unsolved, and so is a name without a slot, even beside a
    // part that is home.
    for (const Case& c : {
             Case{"all home", {{"Part (1,1)", {1, 1}}, {"Part (1,2)", {1, 2}}}, true},
             Case{"two traded", {{"Part (1,1)", {1, 2}}, {"Part (1,2)", {1, 1}}}, false},
             Case{"one astray", {{"Part (1,1)", {1, 1}}, {"Part (2,1)", {3, 1}}}, false},
             Case{"a name without a slot", {{"Part (1,1)", {1, 1}}, {"Piece", {0, 0}}}, false},
             Case{"row and column the other way round", {{"Part (1,2)", {2, 1}}}, false},
         })
        EXPECT_EQ(IsSolved(c.parts), c.solved) << c.what;
}

TEST(PuzzleModelTest, TradesFollowTheDraggedPartAlongAChain) {
    // A dragged over B, then over C: B takes A's slot, C the one A had then
    // (B's), A the last one met (C's).
    const PuzzleSlot a{{0, 0}, {1, 1}}, b{{100, 0}, {1, 2}}, c{{200, 0}, {1, 3}};
    // Copies, so that a, b and c keep the original slots to compare with while the trades change
    // these three.
    PuzzleSlot dragged = a, first = b, second = c;
    TradeSlots(dragged, first);
    EXPECT_EQ(first.cell, a.cell);
    EXPECT_EQ(first.position, a.position);
    EXPECT_EQ(dragged.cell, b.cell);
    TradeSlots(dragged, second);
    EXPECT_EQ(second.cell, b.cell);
    EXPECT_EQ(second.position, b.position);
    EXPECT_EQ(dragged.cell, c.cell);
    EXPECT_EQ(dragged.position, c.position);
    // And back over B: they trade again.
    TradeSlots(dragged, first);
    // Before this trade first held (1,1) and dragged held (1,3), so the two simply change over;
    // second keeps (1,2).
    EXPECT_EQ(first.cell, c.cell);
    EXPECT_EQ(dragged.cell, a.cell);
}

TEST(PuzzleModelTest, ADraggedPartKeepsToItsWayAndTheOutermostSlots) {
    // The extremes are taken per axis and may come from different slots: MinX is from the first,
    // MinY from the second, and no slot lies at (-300, -200).
    const SlotBounds bounds = BoundsOf({{-300, 200}, {0, -200}, {300, 0}});
    EXPECT_EQ(bounds.MinX, -300);
    EXPECT_EQ(bounds.MaxX, 300);
    EXPECT_EQ(bounds.MinY, -200);
    EXPECT_EQ(bounds.MaxY, 200);
    struct Case {
        PuzzleType type;
        rt::Vector2 pointer, to;
    };
    // Supplies the coordinate a strip may not change. A Vertical part with the pointer at (150,
    // 900) keeps x at 10, and its y of 900 is cut to MaxY, 200.
    const rt::Vector2 current{10, 20};
    for (const Case& c : {
             Case{PuzzleType::Vertical, {150, 90}, {10, 90}},
             Case{PuzzleType::Vertical, {150, 900}, {10, 200}},
             Case{PuzzleType::Horizontal, {150, 90}, {150, 20}},
             Case{PuzzleType::Horizontal, {-900, 90}, {-300, 20}},
             Case{PuzzleType::Mixed, {150, 90}, {150, 90}},
             Case{PuzzleType::Mixed, {900, -900}, {300, -200}},
         })
        EXPECT_EQ(DragPosition(c.type, current, c.pointer, bounds), c.to)
            << int(c.type) << " " << c.pointer.x << "," << c.pointer.y;
}

TEST(PuzzleModelTest, StripsSlideInAndGridPartsFadeIn) {
    const rt::Vector2 screen{1920, 1080}, at{700, 400};
    struct Case {
        PuzzleType type;
        PuzzleCell slot;
        PuzzleEntry entry;
    };
    // The start lies 50 beyond the screen's size on the negative side: -1080 - 50 = -1130 and
    // -1920 - 50 = -1970, while the other coordinate stays that of the slot. Sliding entries
    // ignore the 1.5 passed in and report a fade delay of 0; the grid part hands it back as its
    // delay.
    for (const Case& c : {
             // From below the screen, one second per column.
             Case{PuzzleType::Horizontal, {1, 3}, {true, {700, -1130}, 3, 0}},
             // From the left of it, one second per row.
             Case{PuzzleType::Vertical, {2, 1}, {true, {-1970, 400}, 2, 0}},
             Case{PuzzleType::Mixed, {2, 2}, {false, {}, 0, 1.5f}},
         }) {
        const PuzzleEntry entry = EntryOf(c.type, at, screen, c.slot, 1.5f);
        EXPECT_EQ(entry.slides, c.entry.slides) << int(c.type);
        EXPECT_EQ(entry.from, c.entry.from) << int(c.type);
        EXPECT_EQ(entry.seconds, c.entry.seconds) << int(c.type);
        EXPECT_EQ(entry.fadeDelay, c.entry.fadeDelay) << int(c.type);
    }
}

}  // namespace
