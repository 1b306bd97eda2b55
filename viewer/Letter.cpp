/*
 * Shows the picture of a letter and, on a tap, speaks the letter and then the animal's name.
 * ChangeLetter turns the letter into a number, and that number picks both the picture path and the
 * entry in lettersSound. A tap goes through LetterButton_Clicked, which silences what is playing
 * and leaves the two-part speech to PlaySoundLetterAndName. Start must run before these, as it
 * finds the objects and loads the sounds.
 */
#include "viewer/Letter.h"

#include "foundation/Utility.h"
#include "platform/Animation.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/Lookup.h"

void Letter::Start() {
    rt::Runtime& app = runtime();
    letterImage = viewer::FindObject(app, "LetterImage");
    letterButton = viewer::FindObject(app, "LetterButton");
    source = viewer::FindComponentOn<rt::SoundSource>(app, "Animal  Controls");
    controls = viewer::FindFirst<AnimalSceneControls>(app);
    lettersSound = app.resources().LoadAllSounds(PathLettersSound);
}

std::string Letter::LetterPicturePath(int number) const {
    // Numbers up to 9 get a leading zero, so 9 ends in "Letter_09" and 12 in "Letter_12".
    return lettersPath + (number > 9 ? "/Letter_" : "/Letter_0") + std::to_string(number);
}

void Letter::PlayLetterAnimation() {
    if (rt::SceneObject* image = letterImage.get())
        if (auto* animation = image->GetComponent<rt::AnimationController>()) animation->Play("");
}

void Letter::PulseLetter() {
    rt::SceneObject* button = letterButton.get();
    if (!button) return;
    rt::Component* owner = button->GetComponent<rt::Button>();
    if (!owner) owner = this;
    // Ends a pulse still running, so that two routines do not scale the button at the same time.
    owner->StopRoutine(pulse_);
    pulse_ = owner->StartRoutine(Utility::ScaleByAmount(*button, pulseAmount, 0));
}

void Letter::ChangeLetter(const std::string& letter) {
    viewer::SetActive(letterButton, true);
    int found = -1;
    // The table is keyed by number, so the letter is searched for among the values; the comparison
    // is exact, including case.
    for (const auto& [number, text] : Utility::NumbersToLetters())
        if (text == letter) {
            found = number;
            break;
        }
    if (found < 0) {
        viewer::SetActive(letterButton, false);
        return;
    }
    letterNumber = found;
    rt::Asset<rt::Picture> picture = runtime().resources().LoadPicture(LetterPicturePath(found));
    for (const rt::Ref<rt::SceneObject>& object : {letterImage, letterButton})
        if (rt::SceneObject* o = object.get())
            if (auto* image = o->GetComponent<rt::Image>()) image->SetPicture(picture);
    PlayLetterAnimation();
}

rt::Asset<rt::SoundClip> Letter::GetLetterClip() const {
    // Letter numbers start at 1 and the list at 0, so letter 3 uses entry 2. This relies on the
    // sounds being loaded in letter order; a number outside the list gives null.
    if (letterNumber < 1 || letterNumber > int(lettersSound.size())) return nullptr;
    return lettersSound[std::size_t(letterNumber - 1)];
}

void Letter::LetterButton_Clicked() {
    if (letterNumber == -1) return;
    rt::Asset<rt::SoundClip> letterSound = GetLetterClip();
    rt::SoundSource* audio = source.get();
    if (!audio) return;
    // A second tap while the letter is spoken is ignored.
    if (audio->clip() == letterSound && audio->isPlaying()) return;
    PlayLetterAnimation();
    PulseLetter();
    // Ends an earlier letter-and-name sequence, whose second half would otherwise replace the new
    // letter's sound after its wait.
    StopAllRoutines();
    if (AnimalSceneControls* sound = controls.get()) sound->StopSoundProcess();
    StartRoutine(PlaySoundLetterAndName(letterSound));
}

rt::Routine Letter::PlaySoundLetterAndName(rt::Asset<rt::SoundClip> letterSound) {
    // A weak reference rather than a pointer, because the source may be destroyed during the wait;
    // it is tested again afterwards.
    rt::Ref<rt::SoundSource> audio = source;
    if (!audio) co_return;
    if (audio->isPlaying()) audio->Stop();
    audio->SetClip(letterSound);
    audio->Play();
    // A fixed second, whatever the letter sound's length.
    co_await rt::WaitForSeconds{1.0f};
    if (!audio) co_return;
    // The controls are looked up only after the wait, so the name spoken is the one they give at
    // that moment.
    AnimalSceneControls* sound = controls.get();
    audio->SetClip(sound ? sound->NameSound() : nullptr);
    audio->Play();
}

void Letter::Describe(rt::TypeBuilder<Letter>& t) {
    // Start loads every letter's sound.
    t.Prefetch([](const rt::json& fields, rt::AssetNeeds& needs) {
         // A layout that does not set the field falls back to the default of a fresh Letter, the
         // same folder Start then uses.
         needs.Folder(rt::AssetKind::Sound,
                      rt::AssetNeeds::Text(fields, "PathLettersSound", Letter{}.PathLettersSound));
     })
        .Field("lettersPath", &Letter::lettersPath)
        .Field("PathLettersSound", &Letter::PathLettersSound)
        .Field("pulseAmount", &Letter::pulseAmount)
        .Handler("LetterButton_Clicked", &Letter::LetterButton_Clicked)
        .Handler("ChangeLetter", &Letter::ChangeLetter);
}
