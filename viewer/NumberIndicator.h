#pragma once
// The row of numbered dots of the cartoon screen: one dot per view picture
// of the shown animal, the shown picture marked; a tap on a dot shows that
// picture, changes the background to the one its name gives and speaks the
// number.

#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class ControlGroup;
class SceneObject;
class SoundSource;
struct SoundClip;
}  // namespace rt
class AnimalSceneControls;
class AnimalSidebar;
class ScrollSnap;

class NumberIndicator : public rt::Component {
  public:
    std::string PathSoundNumbers = "Sounds/Numbers";
    std::vector<rt::Asset<rt::SoundClip>> numbersSound;
    rt::Color activeColor{1, 1, 1, 1};
    rt::Color inActiveColor{0, 0, 0, 0.65f};
    rt::Ref<rt::ControlGroup> canvasGroup;  // on this object
    rt::Ref<rt::SoundSource> source;        // on "Animal  Controls"
    rt::Ref<ScrollSnap> scrollSnap;
    rt::Ref<AnimalSidebar> animalSidebar;
    rt::Ref<AnimalSceneControls> controls;

    void Start() override;

    void EnableDisableNumericIndicator(bool isShown);
    void SetShownActiveNumbers(int number);
    void SetShownNumber(int number);
    void Number_Click();

    static void Describe(rt::TypeBuilder<NumberIndicator>& t) {
        // Start loads every number's sound.
        t.Prefetch([](const rt::json& fields, rt::AssetNeeds& needs) {
             needs.Folder(rt::AssetKind::Sound,
                          rt::AssetNeeds::Text(fields, "PathSoundNumbers",
                                               NumberIndicator{}.PathSoundNumbers));
         })
            .Field("PathSoundNumbers", &NumberIndicator::PathSoundNumbers)
            .Handler("Number_Click", &NumberIndicator::Number_Click);
    }

  private:
    // Each dot with the number its name gives (0 for a name that is not a number).
    template <class F>
    void ForEachDot(F&& visit);
};
