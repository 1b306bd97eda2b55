#pragma once
// The puzzle game: ten stages, each a picture cut into parts that stand in
// a shuffled order ("Stage_" + n, the parts "Part (row,col)" named after the
// slot they belong in). The child drags parts onto one another to trade
// slots until each stands in its own; then praise and the "Like" panel (next
// or replay), or, after the last stage, the winner show. A stage is one
// column of strips, one row of strips, or a grid (PuzzleType).

#include "games/GameFlow.h"
#include "games/Puzzle/PuzzleModel.h"

class PuzzleGame : public GameFlow {
  public:
    PuzzleGame() : GameFlow(kPuzzleRules) {}

    // The outermost slot positions of the stage (the parts' local positions).
    SlotBounds bounds;
    rt::Ref<rt::SceneObject> like;  // "Like": next and replay after a won stage

    void Start() override;

    // Finds the outermost slots of the current stage.
    void FindMinMaxPuzzlePartsPos();
    // The kind of the current stage, from its parts' names.
    PuzzleType GetStageType() const;
    // Each read determines the kind again and keeps it.
    PuzzleType puzzleType() { return _puzzleType = GetStageType(); }

    // A part's drag began: "/GoodStep" over whatever plays.
    void PlayStepSound();
    // The part that solved the stage starts this: praise, then "Like", or
    // the winner show.
    rt::Routine ShowStageWinner();

    static void Describe(rt::TypeBuilder<PuzzleGame>& t);

  protected:
    void HideStagePanels() override;

  private:
    // Why the current stage cannot be played, or "".
    std::string StageProblem() const;

    PuzzleType _puzzleType = PuzzleType::None;
};
