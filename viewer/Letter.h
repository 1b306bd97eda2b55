#pragma once
// The first letter of the shown animal's display name, as a picture. Gives
// the sound controls the letter's spoken sound, and speaks the letter and
// then the animal's name when the letter is tapped, with a pulse of the
// letter (it grows by `pulseAmount` and shrinks back).
//
// The letter is drawn once: "LetterButton" (the picture a child taps) lies
// inside "LetterImage", whose own picture is clear and whose animation
// moves the button with it.

#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SceneObject;
class SoundSource;
struct SoundClip;
}  // namespace rt
class AnimalSceneControls;

class Letter : public rt::Component {
  public:
    std::string lettersPath = "Images/Search";
    std::string PathLettersSound = "Sounds/Search";
    rt::Ref<rt::SceneObject> letterImage;   // "LetterImage"
    rt::Ref<rt::SceneObject> letterButton;  // "LetterButton"
    rt::Ref<rt::SoundSource> source;        // on "Animal  Controls"
    rt::Ref<AnimalSceneControls> controls;
    std::vector<rt::Asset<rt::SoundClip>> lettersSound;
    // 1 for A to 26 for Z; -1 until a letter has been shown.
    int letterNumber = -1;
    float pulseAmount = 1.1f;

    void Start() override;

    void ChangeLetter(const std::string& letter);
    rt::Asset<rt::SoundClip> GetLetterClip() const;
    void LetterButton_Clicked();
    rt::Routine PlaySoundLetterAndName(rt::Asset<rt::SoundClip> letterSound);
    // The picture path of letter number `number` ("Images/Search/Letter_07").
    std::string LetterPicturePath(int number) const;

    static void Describe(rt::TypeBuilder<Letter>& t);

  private:
    void PlayLetterAnimation();
    // Grows the letter button and shrinks it back; runs on the button's own
    // component, so that stopping the letter's sound routines leaves it whole.
    void PulseLetter();

    rt::RoutineHandle pulse_;
};
