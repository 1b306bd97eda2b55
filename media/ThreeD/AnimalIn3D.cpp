/*
 * Finds the animal among the scene's root objects once, in Start(), and plays animation states on
 * it by name. The button handlers share PlayState(), which joins the object's name and a suffix,
 * so the controller's state names must follow the name of the object.
 */
#include "media/ThreeD/AnimalIn3D.h"

#include "foundation/Utility.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"

rt::SceneObject* AnimalIn3D::FindAnimal(rt::Runtime& runtime) {
    for (const auto& root : runtime.tree().roots())
        if (root->name() == "Cat" && !root->pendingDestroy()) return root.get();
    return nullptr;
}

void AnimalIn3D::Start() {
    if (rt::SceneObject* found = FindAnimal(runtime()))
        animal = found->ref();
    else
        runtime().log().Error("3D view: the scene has no animal, a root object \"Cat\"");
}

void AnimalIn3D::PlayState(const std::string& suffix) {
    rt::SceneObject* object = animal.get();
    // The controller is looked up at each call. If the animal or its controller is missing, the
    // button does nothing.
    auto* controller = object ? object->GetComponent<rt::AnimationController>() : nullptr;
    // The suffix brings its own leading space, so a new one without it would name a different
    // state.
    if (controller) controller->Play(object->name() + suffix);
}

void AnimalIn3D::EmojiSuccess_Clicked() {
    PlayState(" Success");
}

void AnimalIn3D::EmojiFail_Clicked() {
    PlayState(" Failure");
}

void AnimalIn3D::EmojiFall_Clicked() {
    PlayState(" Fall");
}

void AnimalIn3D::EmojiTalk_Clicked() {
    PlayState(" Talk");
}

void AnimalIn3D::EmojiSleep_Clicked() {
    PlayState(" Sleep");
}

void AnimalIn3D::animalInViewJump() {
    // The state played here is the one ending in "Damage"; a controller with a "Jump" state would
    // not be asked for it.
    PlayState(" Damage");
}

void AnimalIn3D::animalInViewWalk() {
    PlayState(" Walk In Place");
}

void AnimalIn3D::animalInViewRun() {
    PlayState(" Run In Place");
}

void AnimalIn3D::animalInViewClicked() {
    // isIdle2 starts true, so the first tap plays "Cat Idle 2", the second "Cat Idle" and the
    // third "Cat Idle 2" again. The flag flips even when nothing could be played.
    PlayState(isIdle2 ? " Idle 2" : " Idle");
    isIdle2 = !isIdle2;
}

void AnimalIn3D::BackButton() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

void AnimalIn3D::Describe(rt::TypeBuilder<AnimalIn3D>& t) {
    // Layouts refer to these strings, so renaming one also means changing the layouts that bind
    // it.
    t.Handler("EmojiSuccess_Clicked", &AnimalIn3D::EmojiSuccess_Clicked)
        .Handler("EmojiFail_Clicked", &AnimalIn3D::EmojiFail_Clicked)
        .Handler("EmojiFall_Clicked", &AnimalIn3D::EmojiFall_Clicked)
        .Handler("EmojiTalk_Clicked", &AnimalIn3D::EmojiTalk_Clicked)
        .Handler("EmojiSleep_Clicked", &AnimalIn3D::EmojiSleep_Clicked)
        .Handler("animalInViewJump", &AnimalIn3D::animalInViewJump)
        .Handler("animalInViewWalk", &AnimalIn3D::animalInViewWalk)
        .Handler("animalInViewRun", &AnimalIn3D::animalInViewRun)
        .Handler("animalInViewClicked", &AnimalIn3D::animalInViewClicked)
        .Handler("BackButton", &AnimalIn3D::BackButton);
}
