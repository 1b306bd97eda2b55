/*
 * Keeps an animal screen in step with a panel scroller. Start finds the collaborators and sets
 * them up for the first panel; afterwards Panel_changed derives the animal's name from the current
 * panel and passes it to the sidebar, texts, sounds, photograph and information. GoNext and GoPrev
 * only move the scroller through Step, and the screen follows when Panel_changed runs. The two
 * halves share inMovement, which Step sets and Panel_changed clears, while lastSelectedPanel tells
 * a real change from a repeated notification.
 */
#include "viewer/ScrollSnap.h"

#include <algorithm>
#include <cctype>

#include "foundation/Language.h"
#include "foundation/Utility.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Text.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/InfoAnimal.h"
#include "viewer/Letter.h"
#include "viewer/Lookup.h"
#include "viewer/NumberIndicator.h"
#include "viewer/Photograph.h"

namespace {
// The image count of a catalogue animal, 0 when it is not in the catalogue.
int ImagesCountOf(const std::string& animalName) {
    auto entry = AnimalSidebar::Animals.find(animalName);
    return entry == AnimalSidebar::Animals.end() ? 0 : entry->second.ImagesCount;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

void ScrollSnap::Start() {
    rt::Runtime& app = runtime();
    numberIndicator = viewer::FindFirst<NumberIndicator>(app);
    animalSceneControls = viewer::FindFirst<AnimalSceneControls>(app);
    photograph = viewer::FindFirst<Photograph>(app);
    letter = viewer::FindFirst<Letter>(app);
    infoAnimal = viewer::FindFirst<InfoAnimal>(app);
    animalSidebar = viewer::FindFirst<AnimalSidebar>(app);
    bannerText = viewer::FindComponentOn<rt::Text>(app, "Banner/Name");
    rt::SnapScroller* scroller = app.tree().FindObjectOfType<rt::SnapScroller>(true);
    if (!scroller) return;
    const std::vector<rt::SceneObject*> panels = scroller->panels();
    if (panels.empty()) return;
    // Set only once a scroller with at least one panel is found. Until then Panel_changed and Step
    // return at once.
    snapScroller = scroller->ref<rt::SnapScroller>();

    // Both references begin at the first panel, so Panel_changed ignores a notification for it and
    // treats any other panel as a change.
    selectedPanel = lastSelectedPanel = panels.front()->ref();
    CurrentAimalName = getAnimalNameFromPanel(*panels.front());
    NumberIndicator* indicator = numberIndicator.get();
    if (indicator && AnimalSidebar::Animals.count(CurrentAimalName))
        indicator->SetShownActiveNumbers(ImagesCountOf(CurrentAimalName));
    SetTextsAndLetter(CurrentAimalName);
    if (AnimalSceneControls* controls = animalSceneControls.get())
        controls->SetSounds(CurrentAimalName);
    if (indicator) indicator->EnableDisableNumericIndicator(false);
    viewer::SetActive(viewer::FindObject(app, "NumericShow"), false);
    if (Photograph* photo = photograph.get()) photo->SetSpriteViewPhotograph(CurrentAimalName);
    if (AnimalSidebar* sidebar = animalSidebar.get()) {
        sidebar->LastClickedAnimal = CurrentAimalName;
        sidebar->MarkInCatalogue(CurrentAimalName);
    }
    if (InfoAnimal* info = infoAnimal.get()) info->ApplyAnimalInfo(CurrentAimalName);

    // A panel chosen before the tracker started (a preselected animal) is
    // taken over now, as a change from the first panel.
    if (scroller->currentIndex() != 0) Panel_changed();
}

// Does the work only when the scroller's current panel differs from the last one handled, so
// repeated calls are harmless. The index is checked against the panel list before it is used.
void ScrollSnap::Panel_changed() {
    rt::SnapScroller* scroller = snapScroller.get();
    if (!scroller) return;
    const std::vector<rt::SceneObject*> panels = scroller->panels();
    const int index = scroller->currentIndex();
    if (index < 0 || index >= int(panels.size())) return;
    rt::SceneObject* panel = panels[std::size_t(index)];
    if (panel == lastSelectedPanel.get()) return;

    // The panel being left goes back to its first picture, so it shows that one when the user
    // returns. This must happen before lastSelectedPanel is overwritten below.
    if (rt::SceneObject* left = lastSelectedPanel.get()) SetChildAnimalActiveIndex(*left, 0);
    selectedPanel = panel->ref();
    CurrentAimalName = getAnimalNameFromPanel(*panel);
    if (AnimalSidebar* sidebar = animalSidebar.get()) {
        sidebar->changeBackground(CurrentAimalName);
        if (NumberIndicator* indicator = numberIndicator.get())
            indicator->SetShownActiveNumbers(ImagesCountOf(CurrentAimalName));
        // The swiper steps from the animal shown.
        sidebar->LastClickedAnimal = CurrentAimalName;
        sidebar->MarkInCatalogue(CurrentAimalName);
    }
    lastSelectedPanel = selectedPanel;
    SetTextsAndLetter(CurrentAimalName);
    AnimalSceneControls* controls = animalSceneControls.get();
    if (controls) controls->SetSounds(CurrentAimalName);
    if (Photograph* photo = photograph.get()) photo->SetSpriteViewPhotograph(CurrentAimalName);
    // The scene name is built from the lower-case animal name: "Lion" asks for "DEMO - lion", and
    // the button shows only if that scene exists.
    if (controls)
        controls->Show3DButton(controls->isSceneExist("DEMO - " + Lower(CurrentAimalName)));
    if (InfoAnimal* info = infoAnimal.get()) info->ApplyAnimalInfo(CurrentAimalName);
    inMovement = false;
}

// Shared by GoNext and GoPrev. A step is accepted only when no other is pending and none was made
// in this frame.
void ScrollSnap::Step(int direction) {
    rt::SnapScroller* scroller = snapScroller.get();
    // Ignored while a step is being carried out, and a second press in the
    // frame of a step (two fingers on the button) is the same press. A press
    // while the view still glides counts: the view goes on from the panel it
    // glides to.
    const long frame = runtime().time().frameCount();
    if (!scroller || inMovement || frame == stepFrame_) return;
    const int index = scroller->currentIndex();
    const int count = int(scroller->panels().size());
    // At either end a step does nothing (unless the view goes round).
    const bool atEnd = direction > 0 ? index + 1 >= count : index <= 0;
    if (atEnd && !scroller->endless) return;
    // Set before the scroller moves, so that a Panel_changed arriving during the call can clear
    // it; setting it afterwards would leave the flag stuck and block further steps.
    inMovement = true;
    stepFrame_ = frame;
    if (direction > 0)
        scroller->NextScreen();
    else
        scroller->PreviousScreen();
    // A view of one panel goes nowhere; nothing is pending then.
    if (scroller->currentIndex() == index) inMovement = false;
}

void ScrollSnap::GoNext() {
    Step(1);
}

void ScrollSnap::GoPrev() {
    Step(-1);
}

// Looks up the display name under the capitalized animal name. When there is none, the banner is
// emptied and the miss is logged, but the letter stays as it was. Otherwise the letter comes from
// the display name, not from the animal name, so it follows the displayed text.
void ScrollSnap::SetTextsAndLetter(const std::string& animalName) {
    const std::string key = Utility::CapitalizeFirstLetter(animalName);
    const std::string name = Language::DisplayName(runtime().resources(), key);
    rt::Text* banner = bannerText.get();
    if (name.empty()) {
        if (banner) banner->SetText("");
        runtime().log().Info("Couldn't find animal text: " + animalName);
        return;
    }
    if (banner) banner->SetText(name);
    if (Letter* shown = letter.get()) shown->ChangeLetter(Language::FirstLetter(name));
}

// Drops the first five characters of the panel's name, so a nine-character name yields its last
// four. A name of five characters or fewer gives an empty string instead of an exception from
// substr.
std::string ScrollSnap::getAnimalNameFromPanel(const rt::SceneObject& panel) {
    return panel.name().size() > 5 ? panel.name().substr(5) : std::string();
}

// Activates the child at the index and deactivates the others; an index outside the range leaves
// them all inactive.
void ScrollSnap::SetChildAnimalActiveIndex(rt::SceneObject& panel, int index) {
    for (int i = 0; i < panel.childCount(); ++i) panel.GetChild(i)->SetActive(i == index);
}

void ScrollSnap::SetChildAnimalActiveIndex(int index) {
    if (rt::SceneObject* panel = selectedPanel.get()) SetChildAnimalActiveIndex(*panel, index);
}

// Returns an empty string when no panel is selected or the index is out of range.
std::string ScrollSnap::GetChildAnimalImageNameByIndex(int index) const {
    const rt::SceneObject* panel = selectedPanel.get();
    if (!panel || index < 0 || index >= panel->childCount()) return {};
    return panel->GetChild(index)->name();
}

void ScrollSnap::Describe(rt::TypeBuilder<ScrollSnap>& t) {
    t.Handler("Panel_changed", &ScrollSnap::Panel_changed)
        .Handler("GoNext", &ScrollSnap::GoNext)
        .Handler("GoPrev", &ScrollSnap::GoPrev);
}
