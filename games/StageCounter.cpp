/*
 * Writes the shared stage number into a label found by object name. Both display methods go
 * through SetLabel(), which looks the label up again if it is still unknown, so they may be called
 * before Start().
 */
#include "games/StageCounter.h"

#include <string>

#include "platform/Animation.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Text.h"

void StageCounter::Start() {
    FindCounter();
}

void StageCounter::FindCounter() {
    rt::SceneObject* counter = runtime().tree().Find("Counter");
    if (!counter) return;
    // The label and the animation controller are taken separately, so the object may carry just
    // one of them.
    if (auto* text = counter->GetComponent<rt::Text>()) counterText = text->ref<rt::Text>();
    if (auto* controller = counter->GetComponent<rt::AnimationController>())
        anim = controller->ref<rt::AnimationController>();
}

void StageCounter::SetLabel(const std::string& text) {
    // A game that starts before the counter still finds the label.
    if (!counterText) FindCounter();
    if (rt::Text* label = counterText.get()) label->SetText(text);
}

void StageCounter::ShowPreviousCounter() {
    // On stage 3 this shows "2"; on stage 1 it shows an empty label instead of "0".
    SetLabel(StageIndex < 2 || IsReplay ? std::string() : std::to_string(StageIndex - 1));
}

void StageCounter::IncreaseCounter() {
    SetLabel(std::to_string(StageIndex));
}

void StageCounter::Describe(rt::TypeBuilder<StageCounter>& t) {
    t.Field("StagesCount", &StageCounter::StagesCount)
        .Handler("ShowPreviousCounter", &StageCounter::ShowPreviousCounter)
        .Handler("IncreaseCounter", &StageCounter::IncreaseCounter);
}
