/*
 * Holds the current animal's information text and shows it in a panel. ApplyAnimalInfo starts
 * LoadAnimalInfo, which fills infoText and sets whether the button can be pressed;
 * InfoButton_Clicked starts ShowPanelInfo, which copies that text into the panel. Both entry
 * points stop this component's running routines first, so a panel about to open for one animal
 * does not open after a change to the next. Start has to run first, since it finds the panel and
 * the button.
 */
#include "viewer/InfoAnimal.h"

#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "viewer/Lookup.h"

namespace {
// `text` without the blanks and line ends that text files end with.
std::string TrimEnd(const std::string& text) {
    // For "Lion \n" the last kept character is at 3, so four characters are returned; a text of
    // blanks alone gives npos and becomes empty.
    const std::size_t end = text.find_last_not_of(" \t\r\n\f\v");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}
}  // namespace

void InfoAnimal::Start() {
    infoPanel = viewer::FindObject(runtime(), "InfoPanel");
    viewer::SetActive(infoPanel, false);
    if (auto* own = sceneObject().GetComponent<rt::Button>()) button = own->ref<rt::Button>();
}

void InfoAnimal::InfoButton_Clicked() {
    if (infoText.empty()) return;
    StopAllRoutines();
    StartRoutine(ShowPanelInfo());
}

void InfoAnimal::HidePanel() {
    if (rt::SceneObject* panel = infoPanel.get()) {
        // Undoes the move to the end that ShowPanelInfo makes.
        panel->SetAsFirstSibling();
        panel->SetActive(false);
    }
}

void InfoAnimal::ClosePanelInfo() {
    HidePanel();
}

void InfoAnimal::ApplyAnimalInfo(const std::string& animalName) {
    StopAllRoutines();
    StartRoutine(LoadAnimalInfo(animalName));
}

// The name is taken by value because the routine outlives the call that starts it, and a reference
// could dangle after the wait.
rt::Routine InfoAnimal::LoadAnimalInfo(std::string animalName) {
    HidePanel();
    co_await rt::NextFrame{};
    rt::Asset<rt::TextAsset> text = runtime().resources().LoadText(
        PathFileAnimalInfo + "/" + Utility::CapitalizeFirstLetter(animalName) + "/Info");
    // A missing file and a file of blanks both end as an empty text, which disables the button.
    infoText = text ? TrimEnd(text->text) : std::string();
    if (rt::Button* own = button.get()) own->SetInteractable(!infoText.empty());
}

rt::Routine InfoAnimal::ShowPanelInfo() {
    co_await rt::NextFrame{};
    rt::SceneObject* panel = infoPanel.get();
    if (!panel) co_return;
    if (auto* label = panel->GetComponentInChildren<rt::Text>()) label->SetText(infoText);
    panel->SetActive(true);
    panel->SetAsLastSibling();
}

void InfoAnimal::Describe(rt::TypeBuilder<InfoAnimal>& t) {
    t.Field("PathFileAnimalInfo", &InfoAnimal::PathFileAnimalInfo)
        .Handler("InfoButton_Clicked", &InfoAnimal::InfoButton_Clicked)
        .Handler("ClosePanelInfo", &InfoAnimal::ClosePanelInfo)
        .Handler("ApplyAnimalInfo", &InfoAnimal::ApplyAnimalInfo);
}
