/*
 * Passes positions both ways between a slider and a video player, with IsReadyNowToUpdate deciding
 * which side leads. Update() copies the player's frame to the bar until a press clears the flag;
 * the release seeks and sets it again.
 */
#include "media/SliderNavigate.h"

#include <cmath>
#include <cstdint>

#include "media/VPlayerControl.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Video.h"
#include "platform/ui/Slider.h"

// References already set are kept, so this can be called repeatedly and fills in just what is
// still missing.
void SliderNavigate::FindReferences() {
    if (!slider)
        if (auto* s = sceneObject().GetComponent<rt::Slider>()) slider = s->ref<rt::Slider>();
    rt::SceneTree& tree = runtime().tree();
    if (!player)
        if (auto* p = tree.FindObjectOfType<rt::VideoPlayer>(true))
            player = p->ref<rt::VideoPlayer>();
    if (!vpControll)
        if (auto* c = tree.FindObjectOfType<VPlayerControl>(true))
            vpControll = c->ref<VPlayerControl>();
}

void SliderNavigate::Start() {
    FindReferences();
}

void SliderNavigate::Update() {
    rt::Slider* bar = slider.get();
    rt::VideoPlayer* p = player.get();
    if (IsReadyNowToUpdate && bar && p && p->clip()) bar->SetValue(float(p->frame()));
}

void SliderNavigate::OnPointerDown(rt::PointerEventData&) {
    // Without this, Update() would pull the handle back to the playing frame during the hold.
    IsReadyNowToUpdate = false;
    if (VPlayerControl* control = vpControll.get()) control->FadeMediaControlAnim();
}

void SliderNavigate::OnPointerUp(rt::PointerEventData&) {
    rt::Slider* bar = slider.get();
    rt::VideoPlayer* p = player.get();
    if (bar && p) {
        // The fraction is dropped: a handle at 41.9 seeks to frame 41. The bar then takes the
        // frame the player reports.
        p->SetFrame(std::int64_t(std::trunc(bar->value())));
        bar->SetValue(float(p->frame()));
    }
    // Set after the seek, and also when the bar or player is missing, so a release does not leave
    // following switched off.
    IsReadyNowToUpdate = true;
}

void SliderNavigate::SetMaxValueSlider(float maxValueSlider) {
    // The range may be set before Start() has run, so the slider is looked up here as well.
    FindReferences();
    if (rt::Slider* bar = slider.get()) {
        bar->SetMinValue(0);
        bar->SetMaxValue(maxValueSlider);
    }
}

void SliderNavigate::Describe(rt::TypeBuilder<SliderNavigate>& t) {
    t.Handler("SetMaxValueSlider", &SliderNavigate::SetMaxValueSlider);
}
