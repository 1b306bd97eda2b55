#pragma once
// The stage number of the game being played, shared by every game screen,
// and the label that shows it.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class AnimationController;
class Text;
}  // namespace rt

class StageCounter : public rt::Component {
  public:
    // Process-wide: the stage being played (from 1) and whether the game is
    // being played again from its end.
    static inline int StageIndex = 1;
    static inline bool IsReplay = false;

    int StagesCount = 0;  // the stages of this game
    // Found on the object "Counter" when the counter starts.
    rt::Ref<rt::Text> counterText;
    rt::Ref<rt::AnimationController> anim;

    void Start() override;
    // Shows the stage before this one; empty on the first stage and in a replay.
    void ShowPreviousCounter();
    // Shows the current stage.
    void IncreaseCounter();

    static void Describe(rt::TypeBuilder<StageCounter>& t);

  private:
    void FindCounter();
    void SetLabel(const std::string& text);
};
