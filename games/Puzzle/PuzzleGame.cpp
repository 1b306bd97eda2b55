/*
 * Runs a puzzle stage from its first checks to its praise. Start runs the shared flow, passes over
 * a stage whose parts cannot be used, and then measures the slots that limit a drag. The parts do
 * the trading themselves and come back here for the stage's kind, the step sound and, once the
 * stage is solved, ShowStageWinner.
 */
#include "games/Puzzle/PuzzleGame.h"

#include <vector>

#include "games/Puzzle/PuzzlePart.h"
#include "games/StageCounter.h"
#include "platform/SceneObject.h"

void PuzzleGame::Start() {
    // The reference is kept before the panel is hidden, so ShowStageWinner and HideStagePanels
    // need not search for it again.
    if (rt::SceneObject* panel = Require("Like")) {
        like = panel->ref();
        panel->SetActive(false);
    }
    StartFlow();
    // A grid stage's parts fade in one after another from the start, also
    // after a stage that was left unsolved.
    PuzzlePart::interval = 0;
    if (!currentStage) {
        Abandon("no active object \"Stage_" + std::to_string(StageCounter::StageIndex) +
                "\" under \"" + sceneObject().name() + "\"");
        return;
    }
    if (const std::string problem = StageProblem(); !problem.empty()) {
        PassOver(problem);
        return;
    }
    // This reads where the parts stand at the moment, so it gives the slots only while no strip
    // has been moved away to slide in.
    FindMinMaxPuzzlePartsPos();
}

std::string PuzzleGame::StageProblem() const {
    const rt::SceneObject& stage = *currentStage;
    // Without this test GetChild(0) below would have no part to compare the others with.
    if (stage.childCount() == 0) return "\"" + stage.name() + "\" has no parts";
    const rt::RectLayout& first = stage.GetChild(0)->rect;
    for (const auto& part : stage.children()) {
        if (!part->GetComponent<PuzzlePart>() || !CellOfName(part->name()))
            return "\"" + part->path() +
                   "\" is not a part named \"Part (row,col)\" with a PuzzlePart";
        // Slots are compared by their places in the layout.
        if (part->rect.anchorMin != first.anchorMin || part->rect.anchorMax != first.anchorMax)
            return "the parts of \"" + stage.name() + "\" are not anchored alike";
    }
    return "";
}

void PuzzleGame::FindMinMaxPuzzlePartsPos() {
    std::vector<rt::Vector2> positions;
    if (const rt::SceneObject* stage = currentStage.get())
        for (const auto& part : stage->children()) positions.push_back(part->localPosition.xy());
    bounds = BoundsOf(positions);
}

// With no stage the list stays empty, which StageType calls Vertical, not None.
PuzzleType PuzzleGame::GetStageType() const {
    std::vector<PuzzleCell> cells;
    if (const rt::SceneObject* stage = currentStage.get())
        for (const auto& part : stage->children())
            if (const std::optional<PuzzleCell> cell = CellOfName(part->name()))
                cells.push_back(*cell);
    return StageType(cells);
}

void PuzzleGame::PlayStepSound() {
    PlayOnce(goodStepSound);
}

rt::Routine PuzzleGame::ShowStageWinner() {
    PlayRandomOnce(winnerTalkARSound);
    PlayOnce(winnerSound[0]);
    if (IsLastStage()) {
        co_await WinnerShow();
        co_return;
    }
    co_await rt::WaitForSeconds{rules().stageWonWait};
    // Without the panel there is nothing to press for the next stage, so the game moves on by
    // itself.
    if (rt::SceneObject* panel = like.get())
        panel->SetActive(true);
    else
        NextStage();
}

void PuzzleGame::HideStagePanels() {
    if (rt::SceneObject* panel = like.get()) panel->SetActive(false);
}

void PuzzleGame::Describe(rt::TypeBuilder<PuzzleGame>& t) {
    DescribeFlow(t, kPuzzleRules);
    t.Handler("PlayStepSound", &PuzzleGame::PlayStepSound);
}
