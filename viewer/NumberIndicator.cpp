/*
 * Drives a row of dots whose object names are their numbers. SetShownActiveNumbers decides how
 * many dots are visible and marks the first, and SetShownNumber moves the mark. Number_Click reads
 * the number from the selected object's name and passes it on to the picture tracker, the
 * sidebar's background and the sound source. Start hides the dots and finds these partners, so it
 * has to run first.
 */
#include "viewer/NumberIndicator.h"

#include <charconv>

#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Sound.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/Lookup.h"
#include "viewer/ScrollSnap.h"

namespace {
int NumberOf(const std::string& name) {
    // from_chars leaves the value untouched when the name has no leading number, which gives the
    // 0; it stops at the first other character, so "3b" gives 3.
    int value = 0;
    std::from_chars(name.data(), name.data() + name.size(), value);
    return value;
}
}  // namespace

template <class F>
void NumberIndicator::ForEachDot(F&& visit) {
    // The number comes from the name and not from the child's position, so reordering the dots
    // does not renumber them.
    for (const auto& dot : sceneObject().children()) visit(*dot, NumberOf(dot->name()));
}

void NumberIndicator::Start() {
    rt::Runtime& app = runtime();
    scrollSnap = viewer::FindFirst<ScrollSnap>(app);
    animalSidebar = viewer::FindFirst<AnimalSidebar>(app);
    controls = viewer::FindFirst<AnimalSceneControls>(app);
    if (auto* group = sceneObject().GetComponent<rt::ControlGroup>())
        canvasGroup = group->ref<rt::ControlGroup>();
    source = viewer::FindComponentOn<rt::SoundSource>(app, "Animal  Controls");
    activeColor = {1, 1, 1, 1};
    inActiveColor = {0, 0, 0, 0.65f};
    // The dots stay hidden until SetShownActiveNumbers gives a count.
    ForEachDot([](rt::SceneObject& dot, int) { dot.SetActive(false); });
    numbersSound = app.resources().LoadAllSounds(PathSoundNumbers);
}

void NumberIndicator::EnableDisableNumericIndicator(bool isShown) {
    if (rt::ControlGroup* group = canvasGroup.get()) {
        // Works on the group alone, so each dot keeps its own active state and colour while the
        // row is hidden.
        group->alpha = isShown ? 1.0f : 0.0f;
        group->interactable = isShown;
    }
}

// With 3, dots 1 to 3 are active and the others inactive; with 0, dot 1 remains.
void NumberIndicator::SetShownActiveNumbers(int number) {
    ForEachDot([&](rt::SceneObject& dot, int n) {
        auto* image = dot.GetComponent<rt::Image>();
        // Dot 1 is always shown and marked, even for an animal without pictures.
        dot.SetActive(n == 1 || n <= number);
        if (image) image->SetColor(n == 1 ? activeColor : inActiveColor);
    });
}

void NumberIndicator::SetShownNumber(int number) {
    ForEachDot([&](rt::SceneObject& dot, int n) {
        auto* image = dot.GetComponent<rt::Image>();
        if (!image) return;
        // Hidden dots are not dimmed here, since SetShownActiveNumbers colours every dot again
        // when it sets the count.
        if (n == number)
            image->SetColor(activeColor);
        else if (dot.activeSelf())
            image->SetColor(inActiveColor);
    });
}

void NumberIndicator::Number_Click() {
    const int n = NumberOf(viewer::SelectedName(runtime()));
    SetShownNumber(n);
    ScrollSnap* tracker = scrollSnap.get();
    // Dots count from 1 and the tracker's pictures from 0, so dot 4 selects index 3.
    if (tracker) tracker->SetChildAnimalActiveIndex(n - 1);
    if (AnimalSidebar* sidebar = animalSidebar.get(); sidebar && tracker)
        sidebar->ChangeBGInsideAnimalImages(tracker->GetChildAnimalImageNameByIndex(n - 1));
    // A number without a recorded sound gives a null clip, which still replaces the one playing.
    rt::Asset<rt::SoundClip> clip =
        n >= 1 && n <= int(numbersSound.size()) ? numbersSound[std::size_t(n - 1)] : nullptr;
    if (AnimalSceneControls* sound = controls.get()) sound->StopSoundProcess();
    rt::SoundSource* audio = source.get();
    if (!audio) return;
    // A second tap on the same dot while its number is spoken does not restart it.
    if (audio->clip() != clip || !audio->isPlaying()) {
        audio->Stop();
        audio->SetClip(clip);
        audio->Play();
    }
}
