#pragma once
// The shadow match game: per stage, a group of animal pictures and their
// shadows. The child drags each animal onto its shadow; once every animal of
// the stage is placed, a boy or a girl appears with praise and the buttons
// for the next stage and a replay, or, after the last stage, the winner show.

#include <array>
#include <string>
#include <vector>

#include "games/GameFlow.h"
#include "games/ShadowMatch/ShadowMatchModel.h"

class ShadowMatchGame : public GameFlow {
  public:
    ShadowMatchGame() : GameFlow(kShadowMatchRules) {}

    // The girl's praise (suffixes of SFXPath); the boy uses kPraiseClips.
    static const std::array<const char*, 6> kGirlPraiseClips;

    // Found when the game starts: 0 "LikeBoy", 1 "LikeGirl".
    std::array<rt::Ref<rt::SceneObject>, 2> likes;
    std::vector<rt::Asset<rt::SoundClip>> winnerGirlTalkARSound;
    ShadowStage stage;  // the animals of this stage and how many are placed

    int Counter() const { return stage.Counter; }
    int objectAmount() const { return stage.objectAmount; }

    void Start() override;

    // Called by the animals: one more placed; a miss.
    void IncreaseObjectFinished();
    void PlayFailStepSound();
    // Public for the layout; no animal calls it.
    void PlayStartDragSound();

    static void Describe(rt::TypeBuilder<ShadowMatchGame>& t);

  protected:
    void HideStagePanels() override;
};
