/*
 * Holds the clips of the animal now shown and plays them, one at a time from a button or as a
 * sequence run by a routine. SetSounds is the entry point for a new animal: it ends what is
 * playing, loads the clips, lets BuildSequence arrange them and starts PlaySoundsWithProgressBar.
 * The slide show has no flag of its own; the play and stop buttons replace each other, and the
 * routine asks SlideShowOn whether to run the ring and move to the next panel. Start has to run
 * first, because it fills the references used everywhere else.
 */
#include "viewer/AnimalSceneControls.h"

#include <algorithm>
#include <cctype>

#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "platform/EventSystem.h"
#include "platform/FrameClock.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/SnapScroller.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "viewer/Letter.h"
#include "viewer/Lookup.h"
#include "viewer/NumberIndicator.h"

void AnimalSceneControls::Start() {
    rt::Runtime& app = runtime();
    if (auto* own = sceneObject().GetComponent<rt::SoundSource>())
        source = own->ref<rt::SoundSource>();
    auto childButton = [this](const char* name) {
        rt::SceneObject* child = sceneObject().Find(name);
        rt::Button* button = child ? child->GetComponent<rt::Button>() : nullptr;
        return button ? button->ref<rt::Button>() : rt::Ref<rt::Button>();
    };
    animalSoundButton = childButton("AnimalSoundButton");
    animalNameButton = childButton("AnimalNameButton");
    playButton = viewer::FindObject(app, "Play");
    stopButton = viewer::FindObject(app, "Stop");
    numericShow = viewer::FindObject(app, "NumericShow");
    numericDisable = viewer::FindObject(app, "NumericDisable");
    timerProgressBar = viewer::FindComponentOn<rt::Image>(app, "Timer");
    numberIndicator = viewer::FindFirst<NumberIndicator>(app);
    button3D = viewer::FindObject(app, "3DButton");
    snapScroller = viewer::FindFirst<rt::SnapScroller>(app);
    letter = viewer::FindFirst<Letter>(app);

    // With the stop button hidden SlideShowOn is false. This has to come before the automatic
    // start below, which shows that button again.
    viewer::SetActive(stopButton, false);
    viewer::SetActive(numericDisable, false);
    if (rt::Image* ring = timerProgressBar.get()) ring->SetFillAmount(0);

    // A screen opened for a chosen animal never starts the slide show by itself.
    if (PlayerPrefsData::Of(*this).GetAutoPlaySlideShow() &&
        Utility::AnimalNameSelectedToView.empty())
        PlayButton_Clicked();

    if (button3D) {
        rt::SceneManager& scenes = app.scenes();
        sceneNames.clear();
        for (int i = 1; i < scenes.sceneCountInBuildSettings(); ++i)
            sceneNames.push_back(
                rt::SceneManager::SceneNameFromPath(scenes.GetScenePathByBuildIndex(i)));
    }
    // The selection is shared between screens. It is cleared last because the slide show test
    // above reads it, and AnimalSidebar, with its start order of -100, has used it by then.
    Utility::AnimalNameSelectedToView.clear();
}

void AnimalSceneControls::Update() {
    rt::Runtime& app = runtime();
    const rt::Input& input = app.input();
    // Only pointer input presses a control: a frame without any (and no
    // pointer held) has nothing to test.
    if (input.actions().empty() && !input.primaryHeld()) return;
    // Any other control that was pressed ends the slide show.
    rt::EventSystem& events = app.events();
    rt::SceneObject* selected = events.currentSelectedGameObject();
    if (!selected) return;
    const std::string& name = selected->name();
    if (name == "Play" || name == "Volume" || name == "VolumeMute") return;
    // A selected control alone is no proof of a press on the interface, so the pointer is tested
    // too: at the touch position while there are touches, otherwise at the mouse.
    const bool overInterface = input.touchCount() > 0
                                   ? events.Raycast(input.primaryPosition()) != nullptr
                                   : events.IsPointerOverGameObject(rt::kMousePointer);
    if (overInterface) StopButton_Clicked();
}

// Takes the first clip in the animal's folder whose name starts with "Sound-"; for "Lion" the
// folder is Sounds/Animals/Lion. With no such clip the result is null, and SetSounds then disables
// the button.
rt::Asset<rt::SoundClip> AnimalSceneControls::GetAnimalSound(const std::string& name) {
    if (name.empty()) return nullptr;
    for (rt::Asset<rt::SoundClip> clip :
         runtime().resources().LoadAllSounds(kAnimalSoundsPath + "/" + name))
        if (clip->name.rfind("Sound-", 0) == 0) return clip;
    return nullptr;
}

rt::Asset<rt::SoundClip> AnimalSceneControls::GetAnimalNameSound(const std::string& name) {
    if (name.empty()) return nullptr;
    return runtime().resources().LoadSound(kAnimalNamesPath + "/" + name);
}

// An empty result means nothing is to be played: the setting is not one of the three known values,
// or it begins with the letter and there is no letter clip. The name and animal clips are not
// checked, so the result can hold null entries.
std::vector<rt::Asset<rt::SoundClip>> AnimalSceneControls::BuildSequence(
    const std::string& say) const {
    if (say == "Name_Sound") return {nameSound, animalSound};
    if (say != "Alphabet_Name" && say != "Alphabet_Name_Sound") return {};
    const Letter* shown = letter.get();
    rt::Asset<rt::SoundClip> letterSound = shown ? shown->GetLetterClip() : nullptr;
    if (!letterSound) return {};
    if (say == "Alphabet_Name") return {letterSound, nameSound};
    return {letterSound, nameSound, animalSound};
}

void AnimalSceneControls::SetSounds(const std::string& name) {
    // The old sequence must end before a new one starts, or two routines would drive the same
    // source.
    StopSoundProcess();
    animalName = name;
    animalSound = GetAnimalSound(name);
    nameSound = GetAnimalNameSound(name);
    if (rt::Button* button = animalSoundButton.get())
        button->SetInteractable(animalSound != nullptr);
    if (rt::Button* button = animalNameButton.get()) button->SetInteractable(nameSound != nullptr);

    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    const int repeat = prefs.GetSayRepeat();
    std::vector<rt::Asset<rt::SoundClip>> clips = BuildSequence(prefs.GetSayOnAnimalView());
    if (clips.empty()) return;
    StartRoutine(PlaySoundsWithProgressBar(source, kDelayBetweenClips, repeat, std::move(clips)));
}

float AnimalSceneControls::CalcSoundsLength(const std::vector<rt::Asset<rt::SoundClip>>& clips) {
    float length = 0;
    for (rt::Asset<rt::SoundClip> clip : clips)
        if (clip) length += clip->length();
    return length;
}

bool AnimalSceneControls::SlideShowOn() const {
    const rt::SceneObject* stop = stopButton.get();
    return stop && stop->activeSelf();
}

// Plays the whole list `repeat` times, then moves on if the slide show is on. The source can go
// away during a wait, so it is tested again before each clip.
rt::Routine AnimalSceneControls::PlaySoundsWithProgressBar(
    rt::Ref<rt::SoundSource> audio, float delayBetweenClips, int repeat,
    std::vector<rt::Asset<rt::SoundClip>> clips) {
    if (!audio) co_return;
    audio->Stop();
    const float length = CalcSoundsLength(clips);
    // The ring's time is the end delay, the lead-in and the clips times the repeats. Clips of 1.5
    // and 2 seconds said twice give 1.2 + 0.8 + 3.5 * 2 = 9 seconds.
    if (SlideShowOn())
        StartRoutine(ProgressBarCircle(delayBetweenClips + kLeadIn + length * float(repeat)));
    co_await rt::WaitForSeconds{kLeadIn};
    for (int round = 0; round < repeat; ++round) {
        for (rt::Asset<rt::SoundClip> clip : clips) {
            if (!audio) co_return;
            audio->SetClip(clip);
            audio->Play();
            // The condition refers to the routine's own copy: a closure that
            // owns a reference-counted copy would be a temporary of the
            // co_await, which one of the compilers destroys twice.
            co_await rt::WaitWhile{[&audio] { return audio && audio->isPlaying(); }};
            co_await rt::WaitForSeconds{kAfterClip};
        }
    }
    // StopButton_Clicked leaves this routine running, so a stopped show still plays its sequence
    // out and ends here without a panel change.
    if (!SlideShowOn()) co_return;
    // The pause after the last clip has already used 0.2 of the 1.2 seconds, so 1.0 remains. The
    // show can be stopped during this wait, hence the second test.
    co_await rt::WaitForSeconds{delayBetweenClips - kAfterClip};
    if (SlideShowOn())
        if (rt::SnapScroller* scroller = snapScroller.get()) scroller->NextScreen();
}

rt::Routine AnimalSceneControls::ProgressBarCircle(float waitTime) {
    rt::Ref<rt::Image> ring = timerProgressBar;
    if (!ring) co_return;
    ring->SetFillAmount(1);
    // Without a positive wait there is nothing to count down: the ring stays full.
    if (waitTime <= 0) co_return;
    const rt::FrameClock& clock = runtime().time();
    // Never ends by itself: the next StopSoundProcess ends it.
    while (ring) {
        // The share of the whole time that one frame takes: 0.02 seconds out of 9 is about 0.0022.
        // The same number is used as the wait; it is shorter than the frame when waitTime is above
        // 1, so the ring is meant to shrink about once a frame.
        const float step = clock.deltaTime() / waitTime;
        co_await rt::WaitForSeconds{step};
        if (!ring) co_return;
        ring->SetFillAmount(ring->fillAmount() - step);
    }
}

void AnimalSceneControls::StopSoundProcess() {
    if (rt::SoundSource* audio = source.get()) audio->Stop();
    StopAllRoutines();
}

void AnimalSceneControls::PlayAlone(rt::Asset<rt::SoundClip> clip) {
    rt::SoundSource* audio = source.get();
    if (!audio) return;
    if (audio->clip() == clip && audio->isPlaying()) return;
    // The routines go before the new clip is set; a sequence left alive would put its next clip on
    // this source once playing ceases.
    StopAllRoutines();
    if (Letter* shown = letter.get()) shown->StopAllRoutines();
    if (audio->isPlaying()) audio->Stop();
    audio->SetClip(clip);
    audio->Play();
}

// The stop button is shown before SetSounds because the new sequence reads SlideShowOn to decide
// whether to start the ring.
void AnimalSceneControls::PlayButton_Clicked() {
    viewer::SetActive(stopButton, true);
    viewer::SetActive(playButton, false);
    SetSounds(animalName);
}

void AnimalSceneControls::StopButton_Clicked() {
    if (rt::Image* ring = timerProgressBar.get()) ring->SetFillAmount(0);
    viewer::SetActive(stopButton, false);
    viewer::SetActive(playButton, true);
}

void AnimalSceneControls::NumericShow_Clicked() {
    viewer::SetActive(numericDisable, true);
    if (NumberIndicator* indicator = numberIndicator.get())
        indicator->EnableDisableNumericIndicator(false);
    viewer::SetActive(numericShow, false);
}

void AnimalSceneControls::NumericDisable_Clicked() {
    viewer::SetActive(numericShow, true);
    if (NumberIndicator* indicator = numberIndicator.get())
        indicator->EnableDisableNumericIndicator(true);
    viewer::SetActive(numericDisable, false);
}

// The match is exact, case included. Without a 3D button sceneNames is not filled, and the answer
// is false.
bool AnimalSceneControls::isSceneExist(const std::string& name) const {
    return std::find(sceneNames.begin(), sceneNames.end(), name) != sceneNames.end();
}

void AnimalSceneControls::Show3DButton(bool isShown) {
    viewer::SetActive(button3D, isShown);
}

void AnimalSceneControls::Button3D_clicked() {
    Utility::AnimalNameSelectedToView = animalName;
    std::string lower = animalName;
    // "Lion" asks for the scene "DEMO - lion". The unsigned char parameter matters because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    Utility::LoadUnloadScene(*this, "DEMO - " + lower);
}

void AnimalSceneControls::Describe(rt::TypeBuilder<AnimalSceneControls>& t) {
    t.Handler("PlayAnimalSoundButton_Clicked", &AnimalSceneControls::PlayAnimalSoundButton_Clicked)
        .Handler("PlayAnimalNameButton_Clicked", &AnimalSceneControls::PlayAnimalNameButton_Clicked)
        .Handler("PlayButton_Clicked", &AnimalSceneControls::PlayButton_Clicked)
        .Handler("StopButton_Clicked", &AnimalSceneControls::StopButton_Clicked)
        .Handler("NumericShow_Clicked", &AnimalSceneControls::NumericShow_Clicked)
        .Handler("NumericDisable_Clicked", &AnimalSceneControls::NumericDisable_Clicked)
        .Handler("Button3D_clicked", &AnimalSceneControls::Button3D_clicked);
}
