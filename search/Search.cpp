/*
 * Builds the grid of animal buttons once in Start, then answers taps by hiding and showing those
 * buttons rather than making new ones. The catalogue picture's name ties everything together: it
 * is the key of Animals, the value in buttonNamesWithArabic and the name of each button object. A
 * letter tap stops the running routines, takes the InAnimate lock, filters the grid and starts one
 * routine to speak the names and another to release the lock. Animals and InAnimate are static, so
 * they outlast a single visit to the screen.
 */
#include "search/Search.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "foundation/Category.h"
#include "foundation/Language.h"
#include "foundation/Utility.h"
#include "platform/Animation.h"
#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Sound.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace {

constexpr float kShowScrollViewAfter = 0.2f;
constexpr float kLetterSpokenFor = 1.3f;
constexpr float kPauseBetweenNames = 0.7f;
constexpr float kPulseAmount = 1.1f;
constexpr float kLetterLock = 1.0f;

// The first run of decimal digits in `name`, read as a number.
std::optional<int> NumberIn(const std::string& name) {
    // The cast matters for accented names: isdigit is undefined for a negative char.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto begin = std::find_if(name.begin(), name.end(), digit);
    if (begin == name.end()) return std::nullopt;
    auto end = std::find_if_not(begin, name.end(), digit);
    // More digits than any letter number has cannot name one.
    if (end - begin > 3) return std::nullopt;
    // With three digits at most, stoi cannot overflow. A name such as "Letter12b3" gives 12, as
    // only the first run counts.
    return std::stoi(std::string(begin, end));
}

// Plays the controller's current state again from its start, so that its
// animation runs on every tap.
void Replay(rt::AnimationController& controller) {
    controller.SetEnabled(true);
    const std::string state = controller.currentStateName();
    if (!state.empty()) controller.Play(state);
}

}  // namespace

// The picture's name is first reduced by the same helper that makes the keys of animalNameSound,
// so the shown name and the spoken name are looked up by the same form.
std::string Search::GetAnimalNameInArabic(rt::ResourceStore& store,
                                          const std::string& nameInEnglish) {
    return Language::DisplayName(store, Utility::GetOnlyAnimalNameFromPattern(nameInEnglish));
}

void Search::Start() {
    rt::Runtime& app = runtime();
    auto find = [&](const char* path) {
        rt::SceneObject* object = app.tree().Find(path);
        return object ? object->ref() : rt::Ref<rt::SceneObject>();
    };
    // A lock left by a visit that ended within its second is not carried over.
    InAnimate = false;

    pannelLetters = find("PanelLetters");
    panelScollViewAnimals = find("Scroll View");
    if (rt::SceneObject* letters = pannelLetters.get()) letters->SetActive(false);

    if (auto* own = sceneObject().GetComponent<rt::SoundSource>())
        source = own->ref<rt::SoundSource>();
    lettersSound = app.resources().LoadAllSounds(PathLettersSound);
    // Clips whose names reduce to the same animal name overwrite one another, and the last one
    // loaded stays.
    for (rt::Asset<rt::SoundClip> clip : app.resources().LoadAllSounds(PathAnimalNamesSound))
        animalNameSound[Utility::GetOnlyAnimalNameFromPattern(clip->name)] = clip;
    StartRoutine(ShowLetters());

    content = find("Viewport/Content");
    if (rt::SceneObject* all = app.tree().Find("ButtonAllAnimals"))
        if (auto* button = all->GetComponent<rt::Button>())
            buttonAllAnimals = button->ref<rt::Button>();
    if (rt::SceneObject* bar = app.tree().Find("Scrollbar Vertical"))
        if (auto* scrollbar = bar->GetComponent<rt::Scrollbar>())
            scrollViewVertical = scrollbar->ref<rt::Scrollbar>();
    if (rt::SceneObject* grid = panelScollViewAnimals.get()) {
        if (auto* anim = grid->GetComponent<rt::AnimationController>())
            animalViewAnim = anim->ref<rt::AnimationController>();
        // Hidden only after its animation controller has been fetched; ShowScrollViewAnimals or
        // StopSequence shows it again.
        grid->SetActive(false);
    }
    StartRoutine(ShowScrollViewAnimals());

    BuildGrid();
}

rt::Routine Search::ShowLetters() {
    co_await rt::NextFrame{};
    if (rt::SceneObject* letters = pannelLetters.get()) letters->SetActive(true);
}

rt::Routine Search::ShowScrollViewAnimals() {
    co_await rt::WaitForSeconds(kShowScrollViewAfter);
    if (rt::SceneObject* grid = panelScollViewAnimals.get()) grid->SetActive(true);
}

// Works in two passes: the first gathers one picture for each shown name and fills Animals, the
// second sorts them and copies the template. Without a content object the first pass still counts,
// so Animals is filled but no buttons appear.
void Search::BuildGrid() {
    rt::Runtime& app = runtime();
    // Goes by the integer values of the enumerators, so a category valued outside None to Insects
    // is not listed.
    for (int value = int(Category::None); value <= int(Category::Insects); ++value) {
        const Category category = Category(value);
        const std::string folder = AnimalCatalogPath + "/" + CategoryName(category);
        for (rt::Asset<rt::Picture> picture : app.resources().LoadAllPictures(folder)) {
            const std::string display = GetAnimalNameInArabic(app.resources(), picture->name);
            // The first animal met in category order keeps a shown name: a
            // farm dog after the house dog gets no button of its own.
            if (display.empty() || buttonNamesWithArabic.count(display)) continue;
            buttonNamesWithArabic[display] = picture->name;
            Animal& animal = Animals[picture->name];
            // An animal kept from an earlier visit takes the name of the
            // language now chosen.
            animal.Name = display;
            animal.NameInArabic = display;
            // A picture already set marks an entry from an earlier visit, of which only the names
            // needed refreshing.
            if (animal.CataloguePicture) continue;
            animal.NameWithPattern = picture->name;
            animal.CataloguePicture = picture;
            animal.category = category;
        }
    }

    // In the order of the language's alphabet.
    const Language::Collation order = Language::Order(app.resources());
    std::vector<const Animal*> sorted;
    // The pointers stay good through the sort because map elements do not move. The map hands out
    // names in plain string order, and the stable sort keeps that order between names the
    // collation ranks as equal.
    for (const auto& [display, picture] : buttonNamesWithArabic)
        sorted.push_back(&Animals.at(picture));
    std::stable_sort(sorted.begin(), sorted.end(), [&order](const Animal* a, const Animal* b) {
        return order(a->Name, b->Name);
    });
    rt::SceneObject* parent = content.get();
    if (!parent) return;
    for (const Animal* animal : sorted) {
        rt::SceneObject* button = InstantiateTemplate(app, AnimalButton, parent);
        if (!button) {
            app.log().Error("Search: no animal button template to copy");
            return;
        }
        // This name is what ShowButtons, PlayAnimalSoundNames and SearchAnimalButton look the
        // animal up by, so it has to stay the exact key used in Animals.
        button->SetName(animal->NameWithPattern);
        if (auto* image = button->GetComponent<rt::Image>())
            image->SetPicture(animal->CataloguePicture);
        if (rt::SceneObject* label = button->GetChild(0))
            if (auto* text = label->GetComponent<rt::Text>()) text->SetText(animal->Name);
    }
}

// Null and an empty set are opposites here: null shows every button, while an empty set hides them
// all.
void Search::ShowButtons(const std::set<std::string>* chosen) {
    if (rt::SceneObject* parent = content.get())
        for (const auto& child : parent->children())
            child->SetActive(!chosen || chosen->count(child->name()) != 0);
}

void Search::RefreshGrid() {
    if (rt::AnimationController* anim = animalViewAnim.get()) Replay(*anim);
    if (rt::Scrollbar* bar = scrollViewVertical.get()) bar->SetValue(1);
}

// Both callers return early while InAnimate is set. Without that check this would also stop a
// waiting EndAnim, and the lock would stay on.
void Search::StopSequence(bool stopSound) {
    StopAllRoutines();
    if (stopSound)
        if (rt::SoundSource* own = source.get()) own->Stop();
    // A tap within the first moments also ends the grid's wait to show, and
    // a pulse cut short leaves its button larger than the rest.
    if (rt::SceneObject* grid = panelScollViewAnimals.get()) grid->SetActive(true);
    if (rt::SceneObject* parent = content.get())
        for (const auto& child : parent->children()) child->localScale = {1, 1, 1};
}

// The tapped button is taken from the event system's selection, and its letter from the number in
// the parent object's name. Everything is checked before StopSequence, so a tap that names no
// letter leaves the grid and the sounds as they were.
void Search::Letter_Click() {
    if (InAnimate) return;
    rt::Runtime& app = runtime();
    rt::SceneObject* selected = app.events().currentSelectedGameObject();
    rt::Button* button = selected ? selected->GetComponentInChildren<rt::Button>() : nullptr;
    if (!button) return;
    rt::SceneObject& tapped = button->sceneObject();
    const std::optional<int> number =
        tapped.parent() ? NumberIn(tapped.parent()->name()) : std::nullopt;
    const auto& letters = Utility::NumbersToLetters();
    const auto letter = number ? letters.find(*number) : letters.end();
    if (letter == letters.end()) {
        app.log().Error("Search: the letter button \"" + tapped.path() +
                        "\" has no letter number from 1 to 26 in its parent's name");
        return;
    }

    // Has to come before the StartRoutine calls below, since it stops every routine of this
    // component.
    StopSequence(true);
    InAnimate = true;
    if (auto* anim = tapped.GetComponentInChildren<rt::AnimationController>()) Replay(*anim);

    // Names with an accented first letter are under its plain letter.
    std::set<std::string> chosen;
    // Compares the shown name but collects the picture name, because the buttons are named after
    // their pictures.
    for (const auto& [display, picture] : buttonNamesWithArabic)
        if (Language::FirstLetter(display) == letter->second) chosen.insert(picture);

    // Numbers start at 1 and the list at 0: letter 3 plays lettersSound[2]. The clips must
    // therefore be loaded in letter order; a number past the end is silent but still filters the
    // grid.
    const std::size_t index = std::size_t(*number - 1);
    if (rt::SoundSource* own = source.get())
        if (index < lettersSound.size()) own->Play(lettersSound[index]);
    ShowButtons(&chosen);
    // The set is moved away here, so ShowButtons has to read it first. The routine takes it by
    // value and keeps its own copy across its waits.
    StartRoutine(PlayAnimalSoundNames(std::move(chosen)));
    isAllAnimalStatus = false;
    RefreshGrid();
    StartRoutine(EndAnim());
}

rt::Routine Search::PlayAnimalSoundNames(std::set<std::string> chosen) {
    co_await rt::WaitForSeconds(kLetterSpokenFor);
    // Holds references rather than pointers because the loop below waits between names, and an
    // object may be gone by its turn; it is then skipped.
    std::vector<rt::Ref<rt::SceneObject>> named;
    if (rt::SceneObject* parent = content.get())
        for (const auto& child : parent->children())
            if (chosen.count(child->name())) named.push_back(child->ref());
    for (const rt::Ref<rt::SceneObject>& child : named) {
        if (!child) continue;
        const std::string name = child->name();
        auto clip = animalNameSound.find(Utility::GetOnlyAnimalNameFromPattern(name));
        rt::SoundSource* own = source.get();
        // An animal without a clip is passed over at once, with neither a pulse nor a pause.
        if (clip == animalNameSound.end() || !clip->second || !own) continue;
        own->Play(clip->second);
        // The pulse is a routine of its own, so it runs alongside the wait for the sound.
        // StopSequence ends both together.
        if (rt::SceneObject* pulsed = runtime().tree().Find("Content/" + name))
            StartRoutine(Utility::ScaleByAmount(*pulsed, kPulseAmount, 0));
        // The source is looked up afresh at each check, and a source that has gone ends the wait
        // instead of holding it forever.
        co_await rt::WaitWhile([&] {
            rt::SoundSource* playing = source.get();
            return playing && playing->isPlaying();
        });
        co_await rt::WaitForSeconds(kPauseBetweenNames);
    }
}

// Clears the lock that Letter_Click set. It runs apart from the spoken names, so another letter
// can be tapped while they are still being read out.
rt::Routine Search::EndAnim() {
    co_await rt::WaitForSeconds(kLetterLock);
    InAnimate = false;
}

void Search::ButtonAllAnimals_Clicked() {
    // With every animal already shown there is nothing to restore, so a repeated tap does not
    // interrupt or scroll anything.
    if (isAllAnimalStatus || InAnimate) return;
    // The name being spoken is heard to its end; no further names follow.
    StopSequence(false);
    ShowButtons(nullptr);
    RefreshGrid();
    isAllAnimalStatus = true;
}

void Search::HomeButton_Clicked() {
    Utility::LoadUnloadScene(*this, "MainMenu");
}

// AnimalButton goes through a custom reader because a template needs the layout context as well as
// its JSON value.
void Search::Describe(rt::TypeBuilder<Search>& t) {
    t.Custom("AnimalButton", [](Search& s, const rt::json& v,
                                rt::LayoutContext& ctx) { return s.AnimalButton.Read(v, ctx); })
        .Field("AnimalCatalogPath", &Search::AnimalCatalogPath)
        .Field("PathLettersSound", &Search::PathLettersSound)
        .Field("PathAnimalNamesSound", &Search::PathAnimalNamesSound)
        .Handler("Letter_Click", &Search::Letter_Click)
        .Handler("ButtonAllAnimals_Clicked", &Search::ButtonAllAnimals_Clicked)
        .Handler("HomeButton_Clicked", &Search::HomeButton_Clicked);
}
