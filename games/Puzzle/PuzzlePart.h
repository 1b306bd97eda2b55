#pragma once
// One part of a puzzle stage. It comes in when the stage starts (strips
// slide in, grid parts fade in one after another) and takes drags 3 s after
// that; dragged, it follows the finger along its stage's way of moving,
// trades slots with every part it meets, and slides into its slot when let
// go. The release that leaves every part in its own slot solves the stage.
//
// Positions are local positions (the offset from the anchors, which every
// part of a stage shares), so a resized or turned screen keeps the slots.

#include "games/Puzzle/PuzzleModel.h"
#include "games/TapToLift.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class Image;
}  // namespace rt
class PuzzleGame;

class PuzzlePart : public rt::Component, public rt::DragHandler, public LiftableItem {
  public:
    // Process-wide: whether parts take drags (shared by every part), and
    // the running fade-in delay of a grid stage's parts.
    static inline bool isDraggable = false;
    static inline float interval = 0;

    rt::Ref<PuzzleGame> puzzleGame;  // found when it starts
    rt::Vector2 OriginalPos;         // the position of the slot it occupies
    int Row = 0, Col = 0;            // the slot it occupies (set in the layout)
    float Easing = 0.2f;             // seconds of the slide into its slot
    bool isDraggedNow = false;
    PuzzleType puzzleType = PuzzleType::None;
    rt::Ref<rt::Image> image;

    void Start() override;
    void OnBeginDrag(rt::PointerEventData& event) override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnEndDrag(rt::PointerEventData& event) override;
    void OnTriggerEnter2D(rt::TriggerArea& other) override;
    bool CanLift() const override { return isDraggable; }

    // Takes the slot at `position` (row, col) and slides into it.
    void SetOriginalPosAndMoveColRow(rt::Vector2 position, int row, int col);

    static void Describe(rt::TypeBuilder<PuzzlePart>& t);

  private:
    rt::Routine EnableDragging(float seconds);
    // Whether every part of its stage stands in its own slot.
    bool isMatchPuzzle() const;
    // Slides from where it is to `to`; a slide still running stops first.
    void SlideTo(rt::Vector3 from, rt::Vector2 to, float seconds);

    rt::RoutineHandle slide_;
};
