/*
 * Moves one part through its entry, drags, trades and release. Start records the slot position
 * before it moves a strip away; OnTriggerEnter2D changes the slots during a drag, and OnEndDrag
 * slides the part into whatever slot it then holds. Row, Col and OriginalPos change together,
 * while the place on screen may lag behind in a slide, so the test for a solved stage reads cells
 * and not positions.
 */
#include "games/Puzzle/PuzzlePart.h"

#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "games/Puzzle/PuzzleGame.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Triggers.h"
#include "platform/ui/Image.h"

namespace {
// Seconds a new stage's parts stay still, and of the slide into a traded slot.
constexpr float kStillSeconds = 3;
constexpr float kTradeSeconds = 0.2f;
// The fade-in delay each part adds for the next one of a grid stage.
constexpr float kFadeStep = 0.5f;
}  // namespace

void PuzzlePart::Start() {
    rt::SceneObject& self = sceneObject();
    if (auto* game = runtime().tree().FindObjectOfType<PuzzleGame>(true))
        puzzleGame = game->ref<PuzzleGame>();
    else
        runtime().log().Error("PuzzlePart: \"" + self.path() +
                              "\" finds no PuzzleGame in the scene");
    if (auto* own = self.GetComponent<rt::Image>()) image = own->ref<rt::Image>();
    OriginalPos = self.localPosition.xy();
    StartRoutine(EnableDragging(kStillSeconds));
    // Added before use, so the parts of a grid get 0.5, 1.0, 1.5 s and so on in the order they
    // start.
    interval += kFadeStep;
    if (puzzleType == PuzzleType::None)
        if (PuzzleGame* game = puzzleGame.get()) puzzleType = game->puzzleType();

    const PuzzleEntry entry = EntryOf(puzzleType, self.position().xy(),
                                      runtime().tree().screenRect().size(), {Row, Col}, interval);
    if (entry.slides) {
        runtime().log().Info(puzzleType == PuzzleType::Horizontal ? "horizontal" : "vertical");
        self.SetPosition({entry.from.x, entry.from.y, 0});
        // Reading localPosition back after SetPosition gives the same starting point in the local
        // space the slide works in.
        SlideTo(self.localPosition, OriginalPos, entry.seconds);
    } else if (rt::Image* shown = image.get()) {
        shown->SetColor({1, 1, 1, 0});
        StartRoutine(Utility::FadeImage(*shown, entry.fadeDelay));
    }
}

rt::Routine PuzzlePart::EnableDragging(float seconds) {
    if (isDraggable) co_await rt::NextFrame{};
    co_await rt::WaitForSeconds{seconds};
    isDraggable = true;
}

// Two slides at once would both write the position and pull the part two ways, hence the single
// handle.
void PuzzlePart::SlideTo(rt::Vector3 from, rt::Vector2 to, float seconds) {
    StopRoutine(slide_);
    slide_ = StartRoutine(Utility::SmoothMove(sceneObject(), from, {to.x, to.y, 0}, seconds,
                                              Utility::MoveSpace::Local));
}

// Drags open after 3 s, yet a strip in slot 4 slides in for 4 s, so a drag can begin during the
// entry.
void PuzzlePart::OnBeginDrag(rt::PointerEventData& /*event*/) {
    if (!isDraggable) return;
    // The finger has it now, whatever slide was under way.
    StopRoutine(slide_);
    sceneObject().SetAsLastSibling();
    isDraggedNow = true;
    if (PuzzleGame* game = puzzleGame.get()) game->PlayStepSound();
}

void PuzzlePart::OnDrag(rt::PointerEventData& event) {
    if (!isDraggable) return;
    rt::SceneObject& self = sceneObject();
    // Kept before the part jumps to the finger, because a strip's fixed coordinate comes from
    // here.
    const rt::Vector2 current = self.localPosition.xy();
    // Placing the part at the finger turns the screen point into a local position, the space the
    // bounds are measured in; the limited result replaces it below.
    self.SetPosition({event.position.x, event.position.y, 0});
    const PuzzleGame* game = puzzleGame.get();
    const rt::Vector2 to =
        game ? DragPosition(puzzleType, current, self.localPosition.xy(), game->bounds) : current;
    self.localPosition = {to.x, to.y, 0};
}

void PuzzlePart::OnEndDrag(rt::PointerEventData& /*event*/) {
    if (!isDraggable) return;
    SlideTo(sceneObject().localPosition, OriginalPos, Easing);
    if (isMatchPuzzle()) {
        isDraggable = false;
        interval = 0;
        if (PuzzleGame* game = puzzleGame.get()) StartRoutine(game->ShowStageWinner());
    }
    isDraggedNow = false;
}

void PuzzlePart::OnTriggerEnter2D(rt::TriggerArea& other) {
    // Only the part under the finger trades; a part sliding across others would otherwise swap
    // slots too.
    if (!isDraggedNow) return;
    PuzzlePart* met = other.sceneObject().GetComponent<PuzzlePart>();
    if (!met || met == this) return;
    PuzzleSlot mine{OriginalPos, {Row, Col}}, theirs{met->OriginalPos, {met->Row, met->Col}};
    // Dragging A along a row A B C trades with B, then with C: B moves to slot 1, C to slot 2, and
    // A ends in slot 3.
    TradeSlots(mine, theirs);
    met->SetOriginalPosAndMoveColRow(theirs.position, theirs.cell.row, theirs.cell.col);
    // This one goes on following the finger, into its new slot when let go.
    OriginalPos = mine.position;
    Row = mine.cell.row;
    Col = mine.cell.col;
}

void PuzzlePart::SetOriginalPosAndMoveColRow(rt::Vector2 position, int row, int col) {
    OriginalPos = position;
    Row = row;
    Col = col;
    SlideTo(sceneObject().localPosition, position, kTradeSeconds);
}

bool PuzzlePart::isMatchPuzzle() const {
    std::vector<PlacedPart> parts;
    if (const rt::SceneObject* stage = sceneObject().parent())
        for (const auto& child : stage->children()) {
            // A child without a PuzzlePart gets cell (0,0), which no name counting from 1 matches,
            // so the stage stays unsolved.
            const PuzzlePart* part = child->GetComponent<PuzzlePart>();
            parts.push_back(
                {child->name(), part ? PuzzleCell{part->Row, part->Col} : PuzzleCell{}});
        }
    return IsSolved(parts);
}

void PuzzlePart::Describe(rt::TypeBuilder<PuzzlePart>& t) {
    t.Field("Row", &PuzzlePart::Row)
        .Field("Col", &PuzzlePart::Col)
        .Field("Easing", &PuzzlePart::Easing);
}
