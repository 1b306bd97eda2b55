#pragma once
// The 3D view's animal and its buttons: each button plays one animation
// state of the animal's animation controller, named after the animal's
// object followed by a suffix ("Cat" + " Success"); a tap on the animal
// plays its two idle states in turn; back returns to the main menu.
//
// The animal is the scene's root object "Cat": a ModelView and an
// AnimationController whose states play the model's animations.

#include <string>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
class Runtime;
}  // namespace rt

class AnimalIn3D : public rt::Component {
  public:
    // Which idle state the next tap on the animal plays.
    bool isIdle2 = true;
    rt::Ref<rt::SceneObject> animal;  // the root object "Cat"

    void Start() override;

    // Handlers bound in the layout.
    void EmojiSuccess_Clicked();
    void EmojiFail_Clicked();
    void EmojiFall_Clicked();
    void EmojiTalk_Clicked();
    void EmojiSleep_Clicked();
    void animalInViewJump();
    void animalInViewWalk();
    void animalInViewRun();
    void animalInViewClicked();
    void BackButton();

    // The scene's animal: its root object "Cat", or null.
    static rt::SceneObject* FindAnimal(rt::Runtime& runtime);

    static void Describe(rt::TypeBuilder<AnimalIn3D>& t);

  private:
    void PlayState(const std::string& suffix);
};
