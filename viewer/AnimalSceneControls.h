#pragma once
// The sound panel of the animal screens: the current animal's own sound and
// spoken name, the sequence the settings ask for whenever the shown animal
// changes (with a progress ring), the slide show that moves on when a
// sequence ends, the numeric buttons and the 3D button.

#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class Button;
class Image;
class SceneObject;
class SnapScroller;
class SoundSource;
struct SoundClip;
}  // namespace rt
class Letter;
class NumberIndicator;

class AnimalSceneControls : public rt::Component {
  public:
    static inline const std::string kAnimalSoundsPath = "Sounds/Animals";
    static inline const std::string kAnimalNamesPath = "Sounds/Human/AnimalNames";
    // Seconds from the end of a sequence's last clip to the next panel, plus
    // the pause after that clip.
    static constexpr float kDelayBetweenClips = 1.2f;
    // Silence before a sequence.
    static constexpr float kLeadIn = 0.8f;
    // Silence after each clip.
    static constexpr float kAfterClip = 0.2f;

    std::string animalName;
    rt::Asset<rt::SoundClip> animalSound;
    rt::Asset<rt::SoundClip> nameSound;
    rt::Asset<rt::SoundClip> NameSound() const { return nameSound; }

    rt::Ref<rt::SoundSource> source;  // on this object
    rt::Ref<rt::Button> animalSoundButton, animalNameButton;
    rt::Ref<rt::SceneObject> playButton, stopButton, button3D, numericShow, numericDisable;
    rt::Ref<NumberIndicator> numberIndicator;
    rt::Ref<rt::Image> timerProgressBar;
    rt::Ref<rt::SnapScroller> snapScroller;
    rt::Ref<Letter> letter;
    std::vector<std::string> sceneNames;

    void Start() override;
    void Update() override;

    void SetSounds(const std::string& name);
    rt::Routine PlaySoundsWithProgressBar(rt::Ref<rt::SoundSource> audio, float delayBetweenClips,
                                          int repeat, std::vector<rt::Asset<rt::SoundClip>> clips);
    rt::Routine ProgressBarCircle(float waitTime);
    static float CalcSoundsLength(const std::vector<rt::Asset<rt::SoundClip>>& clips);
    void StopSoundProcess();
    rt::Asset<rt::SoundClip> GetAnimalSound(const std::string& name);
    rt::Asset<rt::SoundClip> GetAnimalNameSound(const std::string& name);
    // The sequence the what-to-say setting asks for; empty when it asks for none.
    std::vector<rt::Asset<rt::SoundClip>> BuildSequence(const std::string& say) const;

    void PlayAnimalSoundButton_Clicked() { PlayAnimalSound(); }
    void PlayAnimalSound() { PlayAlone(animalSound); }
    void PlayAnimalNameButton_Clicked() { PlayAnimalName(); }
    void PlayAnimalName() { PlayAlone(nameSound); }
    void PlayButton_Clicked();
    void StopButton_Clicked();
    void NumericShow_Clicked();
    void NumericDisable_Clicked();
    bool isSceneExist(const std::string& name) const;
    void Show3DButton(bool isShown);
    void Button3D_clicked();

    // The slide show runs exactly while the "Stop" button is shown.
    bool SlideShowOn() const;

    static void Describe(rt::TypeBuilder<AnimalSceneControls>& t);

  private:
    // Plays one clip alone, ending the sequence and the letter's routine.
    void PlayAlone(rt::Asset<rt::SoundClip> clip);
};
