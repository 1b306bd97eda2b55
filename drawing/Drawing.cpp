/*
 * Ties the drawing screen's buttons and back key to the video player, the sharing service and the
 * catalogue's animation, and switches painting on and off every frame. Start looks the video
 * player up once, and the catalogue buttons and the back key work through that reference, which
 * may be null. The paint switch itself is static state in Drawable, so Update compares against it
 * and keeps no copy here.
 */
#include "drawing/Drawing.h"

#include "drawing/Drawable.h"
#include "foundation/Utility.h"
#include "media/VPlayerControl.h"
#include "platform/Animation.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"

void Drawing::Start() {
    if (auto* control = runtime().tree().FindObjectOfType<VPlayerControl>(true))
        vPlayerControl = control->ref<VPlayerControl>();
}

void Drawing::Update() {
    // The primary pointer: the first touch, else the mouse.
    const rt::Vector2 at = runtime().input().primaryPosition();
    // The two flags should be opposites, so equal values mean the switch is stale: over a control
    // (true) with painting on (true), painting is turned off.
    const bool over = runtime().events().Raycast(at) != nullptr;
    // Written only when it changes.
    if (over == Drawable::IsDraw()) Drawable::SetIsDraw(!over);
}

void Drawing::HomeButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

void Drawing::Screenshot_Clicked() {
    if (rt::SceneObject* board = runtime().tree().Find("CanvasBoard"))
        if (auto* source = board->GetComponent<rt::SoundSource>())
            source->PlayOneShot(runtime().resources().LoadSound("Sounds/Drawing/Screenshot"));
    rt::ShareRequest request;
    request.text = "This is my drawing on the Tirobel App :)" + Utility::AndroidAppLink;
    request.attachScreenshot = true;
    request.popoverPosition = runtime().input().lastPosition();
    // The callback holds a Ref instead of this, so a result that comes after the screen is gone
    // finds null and is dropped.
    rt::Ref<Drawing> self = ref<Drawing>();
    request.onFinished = [self](rt::ShareResult result, const std::string&) {
        if (Drawing* d = self.get()) d->FinishedSharing(result);
    };
    runtime().share().Share(std::move(request));
}

void Drawing::AnimalDrawButton_Clicked() {
    rt::SceneObject* pressed = runtime().events().currentSelectedGameObject();
    auto* button = pressed ? pressed->GetComponentInChildren<rt::Button>() : nullptr;
    VPlayerControl* control = vPlayerControl.get();
    if (!button || !control) return;
    // The pressed button's object name is the last part of the path, so renaming that object
    // changes which video is asked for.
    control->PlayVideo(VideoDrawingPath + "/" + button->sceneObject().name());
}

void Drawing::ExpandCollapseButton_Clicked() {
    runtime().log().Info("ExpandClose");
    if (rt::SceneObject* catalogue = runtime().tree().Find("ScrollViewCatalog"))
        if (auto* anim = catalogue->GetComponent<rt::AnimationController>())
            anim->SetTrigger("MoveStep");
}

void Drawing::BackKey_Pressed() {
    VPlayerControl* control = vPlayerControl.get();
    // A missing player or video surface counts as no open video, so the key still goes home. The
    // fullscreen flag is looked at only while the surface is visible.
    rt::SceneObject* surface = control ? control->rawImageVideo.get() : nullptr;
    if (!surface || !surface->activeInHierarchy())
        HomeButton_Clicked();
    else if (control->fullscreen)
        control->MinimizeScreen();
    else
        control->ButtonCloseVideo_Click();
}

void Drawing::Describe(rt::TypeBuilder<Drawing>& t) {
    t.Field("VideoDrawingPath", &Drawing::VideoDrawingPath)
        .Handler("HomeButton_Clicked", &Drawing::HomeButton_Clicked)
        .Handler("Screenshot_Clicked", &Drawing::Screenshot_Clicked)
        .Handler("AnimalDrawButton_Clicked", &Drawing::AnimalDrawButton_Clicked)
        .Handler("ExpandCollapseButton_Clicked", &Drawing::ExpandCollapseButton_Clicked)
        .Handler("ButtonAnimal_Clicked", &Drawing::ButtonAnimal_Clicked)
        .Handler("BackKey_Pressed", &Drawing::BackKey_Pressed);
}
