/*
 * Turns a folder of catalogue pictures into buttons and scroller panels, and keeps the background
 * in step with the animal in view. Start handles one picture at a time: SetupAnimalInCatalog makes
 * the button and the entry in Animals, then InstantiateNewAnimal makes the panel. Names tie the
 * parts together: a button carries the animal's name, its panel the same name after "Panel", and
 * SetAnimalInView goes from one to the other. Background changes from a panel or from a single
 * picture meet in ShowBackground, which lets at most one change wait for its picture.
 */
#include "viewer/AnimalSidebar.h"

#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/BackgroundManager.h"
#include "viewer/Lookup.h"
#include "viewer/ScrollSnap.h"

void AnimalSidebar::Start() {
    // Animals is static and outlives the screen; entries left from an earlier category could make
    // the loop below skip animals as repeated.
    Animals = {};
    AnimalsList = {};

    rt::Runtime& app = runtime();
    bgManager = viewer::FindFirst<BackgroundManager>(app);
    if (sceneObject().childCount() > 0) content = sceneObject().GetChild(0)->ref();
    snapScroller = viewer::FindFirst<rt::SnapScroller>(app);
    scrollSnap = viewer::FindFirst<ScrollSnap>(app);

    animalCategory = viewer::CategoryInView();
    if (BackgroundManager* manager = bgManager.get())
        manager->SetBackground(CategoryName(animalCategory));

    // Copies of a panel's picture object are made from the template's own first child.
    if (rt::Asset<rt::Template> panel = panelAnimalTemplate.get()) {
        const rt::json& children = panel->document.value("children", rt::json::array());
        if (children.is_array() && !children.empty() && children[0].is_object())
            pictureTemplate_.SetDocument(children[0], panel->path);
    }

    const std::string folder = pathsSpritesToImport + "/" + CategoryName(animalCategory);
    int index = 0;
    for (rt::Asset<rt::Picture> picture : app.resources().LoadAllPictures(folder)) {
        const std::string name = Utility::GetOnlyAnimalNameFromPattern(picture->name);
        // A second picture of the same animal would give a second panel of
        // the same name; the first one is kept.
        if (Animals.count(name)) {
            app.log().Info("AnimalSidebar: " + picture->name + " names " + name +
                           " again; skipped");
            continue;
        }
        // The catalogue entry comes first because InstantiateNewAnimal writes the picture count
        // into it.
        SetupAnimalInCatalog(picture);
        InstantiateNewAnimal(name, index++);
    }

    // The selection is left in place here, since AnimalSceneControls::Start still tests it before
    // clearing it.
    if (!Utility::AnimalNameSelectedToView.empty())
        SetAnimalInView(Utility::AnimalNameSelectedToView);
}

// Needs the content object and a button made from the template; without either it returns before
// the animal is recorded in Animals or AnimalsList.
void AnimalSidebar::SetupAnimalInCatalog(const rt::Asset<rt::Picture>& picture) {
    rt::SceneObject* parent = content.get();
    if (!parent) return;
    rt::SceneObject* button = InstantiateTemplate(runtime(), buttonTemplate, parent);
    if (!button) return;

    std::string background = Utility::GetBackgroundFromAnimalName(picture->name);
    if (background.empty()) background = CategoryName(animalCategory);
    const std::string name = Utility::GetOnlyAnimalNameFromPattern(picture->name);
    // onClickButton takes this name from the selected object to find the panel.
    button->SetName(name);

    if (auto* image = button->GetComponent<rt::Image>()) {
        image->SetPicture(picture);
        image->preserveAspect = true;
    }
    button->localScale = {1, 1, 1};
    button->hasRect = true;
    button->rect.pivot = {0.5f, 0};
    parent->hasRect = true;
    parent->rect.pivot = {0, 0.5f};
    parent->rect.anchorMin = parent->rect.anchorMax = {1, 0};
    // The runtime has no automatic row layout: the buttons are put side by side here.
    if (buttonSpacing > 0) {
        // AnimalsList does not hold this animal yet, so its size is the new button's slot. With a
        // spacing of 100 and two buttons present, slot 2 puts the third at x = 250, the middle of
        // its slot, and widens the content to 300.
        const float slot = float(AnimalsList.size());
        button->localPosition.x = buttonSpacing * (slot + 0.5f);
        parent->rect.sizeDelta.x = buttonSpacing * (slot + 1);
    }

    // The listener holds a reference instead of a bare pointer, so a click after the sidebar is
    // gone does nothing.
    if (auto* control = button->GetComponent<rt::Button>())
        control->onClick.AddListener([self = ref<AnimalSidebar>()] {
            if (AnimalSidebar* sidebar = self.get()) sidebar->onClickButton();
        });

    Animal animal;
    animal.NameWithPattern = picture->name;
    animal.Name = name;
    animal.category = animalCategory;
    animal.Background = background;
    Animals[name] = animal;
    AnimalsList.push_back(name);
}

// The mark may stand anywhere in the name, and "[Bottom]" wins if both are present.
float AnimalSidebar::PivotHeightFor(const std::string& name) {
    if (name.find("[Bottom]") != std::string::npos) return 0.2f;
    if (name.find("[Top]") != std::string::npos) return 0.8f;
    return 0.5f;
}

void AnimalSidebar::ListenToAnimalPicture(rt::SceneObject& object) {
    if (auto* button = object.GetComponent<rt::Button>())
        button->onClick.AddListener([self = ref<AnimalSidebar>()] {
            if (AnimalSidebar* sidebar = self.get()) sidebar->onClickAnimalInViewButton();
        });
}

rt::SceneObject* AnimalSidebar::CopyPictureObject(rt::SceneObject& panel) {
    return InstantiateTemplate(runtime(), pictureTemplate_, &panel);
}

// Builds one panel and hands it to the scroller when it is complete. View templates take
// precedence, and the first one found is used; pictures are loaded only when the folder gives no
// template.
void AnimalSidebar::InstantiateNewAnimal(const std::string& name, int /*index*/) {
    rt::SnapScroller* scroller = snapScroller.get();
    rt::SceneObject* panels = scroller ? scroller->content() : nullptr;
    if (!panels) return;
    rt::Runtime& app = runtime();
    const std::string capitalised = Utility::CapitalizeFirstLetter(name);
    const std::string viewPath = pathSpritesViewToImport + "/" + capitalised;

    const std::vector<rt::Asset<rt::Template>> templates =
        app.resources().LoadAllTemplates(viewPath);
    std::vector<rt::Asset<rt::Picture>> pictures;
    if (templates.empty()) pictures = app.resources().LoadAllPictures(viewPath);

    rt::SceneObject* panel = InstantiateTemplate(app, panelAnimalTemplate, panels);
    if (!panel) return;
    panel->SetName("Panel" + capitalised);
    rt::SceneObject* first = panel->GetChild(0);

    if (first && !templates.empty()) {
        rt::SceneObject* shown = app.loader().Instantiate(*templates.front(), first);
        const std::string shownName = shown ? shown->name() : first->name();
        first->SetName(Utility::CapitalizeFirstLetter(shownName));
        first->hasRect = true;
        first->rect.pivot = {0.5f, PivotHeightFor(shownName)};
        ListenToAnimalPicture(*first);
        // Only the made object shows.
        if (auto* image = first->GetComponent<rt::Image>()) app.tree().Destroy(image);
    } else if (first) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // The panel's own child takes the first picture and copies take the others, switched
            // off so that one shows at first. Three pictures give one visible object, two inactive
            // ones and an ImagesCount of 3.
            rt::SceneObject* object = i == 0 ? first : CopyPictureObject(*panel);
            if (!object) break;
            if (i > 0) object->SetActive(false);
            if (auto* image = object->GetComponent<rt::Image>()) image->SetPicture(pictures[i]);
            object->SetName(Utility::CapitalizeFirstLetter(pictures[i]->name));
            object->hasRect = true;
            object->rect.pivot = {0.5f, PivotHeightFor(pictures[i]->name)};
            ListenToAnimalPicture(*object);
        }
        auto entry = Animals.find(name);
        if (entry != Animals.end()) entry->second.ImagesCount = int(pictures.size());
    }
    scroller->AddPanel(panel);
}

// Panels are named with a capital first letter and the match is exact, so "Lion" finds "PanelLion"
// and "lion" does not. The sibling index serves as the panel number, which requires the children
// of SnapContent to stand in the scroller's panel order.
void AnimalSidebar::SetAnimalInView(const std::string& animalName) {
    rt::SceneObject* snapContent = runtime().tree().Find("SnapContent");
    rt::SnapScroller* scroller = snapScroller.get();
    if (!snapContent || !scroller) return;
    for (const auto& child : snapContent->children()) {
        if (child->name() != "Panel" + animalName) continue;
        scroller->GoToPanel(child->GetSiblingIndex());
        changeBackground(animalName);
        return;
    }
}

// A request for the background already current, or for one the manager does not give, leaves
// everything as it is, a waiting change included.
void AnimalSidebar::ShowBackground(const std::string& name) {
    BackgroundManager* manager = bgManager.get();
    if (!manager || name == manager->CurrentBackground()) return;
    rt::SceneObject* background = manager->GetBackground(name);
    if (!background) return;
    // A background still waiting for its picture gives way to the newer one.
    if (!waitingFor_.empty()) StopRoutine(waitingBackground_);
    waitingFor_ = name;
    waitingBackground_ = StartRoutine(FadeInBackground(background->ref(), name));
}

rt::Routine AnimalSidebar::FadeInBackground(rt::Ref<rt::SceneObject> background, std::string name) {
    // A background loaded on demand is decoded beside the frames first.
    while (background && bgManager && !bgManager->Prepare(*background)) co_await rt::NextFrame{};
    rt::SceneObject* object = background.get();
    if (!object) co_return;
    // From here a newer request no longer stops this routine: the fade runs to its end and the
    // newer background is laid over it.
    waitingFor_.clear();
    object->SetAsLastSibling();
    object->SetActive(true);
    if (auto* image = object->GetComponent<rt::Image>())
        co_await Utility::FadeImageAndSetBG(*image, name, false);
    // The old background shows through only while the new one fades in.
    BackgroundManager* manager = bgManager.get();
    if (manager && background) manager->HideBelow(*background);
}

void AnimalSidebar::changeBackground(const std::string& animalName) {
    auto entry = Animals.find(animalName);
    if (entry != Animals.end()) ShowBackground(entry->second.Background);
}

// A picture name can carry its own background as its second part: "Lion_Savanna" asks for
// "Savanna". A name without an underscore falls back to the catalogue entry of the animal the
// tracker holds, and an animal not in the catalogue changes nothing.
void AnimalSidebar::ChangeBGInsideAnimalImages(const std::string& imageName) {
    const std::vector<std::string> parts = viewer::Split(imageName, '_');
    if (parts.size() >= 2) return ShowBackground(parts[1]);
    ScrollSnap* tracker = scrollSnap.get();
    if (!tracker) return;
    auto entry = Animals.find(Utility::GetOnlyAnimalNameFromPattern(tracker->CurrentAimalName));
    if (entry != Animals.end()) ShowBackground(entry->second.Background);
}

void AnimalSidebar::onClickButton() {
    SetAnimalInView(viewer::SelectedName(runtime()));
}

void AnimalSidebar::onClickAnimalInViewButton() {
    if (auto* controls = runtime().tree().FindObjectOfType<AnimalSceneControls>(true))
        controls->PlayAnimalSound();
}

// Works from the layout's fields, with a default-made sidebar supplying the paths they leave out.
// Its choices must follow those of Start and InstantiateNewAnimal, or the screen would ask for
// assets that were not fetched ahead.
void AnimalSidebar::Prefetch(const rt::json& fields, rt::AssetNeeds& needs) {
    const AnimalSidebar defaults;
    const std::string catalogue =
        rt::AssetNeeds::Text(fields, "pathsSpritesToImport", defaults.pathsSpritesToImport);
    const std::string view =
        rt::AssetNeeds::Text(fields, "pathSpritesViewToImport", defaults.pathSpritesViewToImport);
    for (const std::string& name : viewer::PrefetchCatalogue(needs, catalogue)) {
        const std::string folder = view + "/" + Utility::CapitalizeFirstLetter(name);
        // Pictures are needed only where the folder has no template, the same choice
        // InstantiateNewAnimal makes.
        if (needs.Folder(rt::AssetKind::Template, folder).empty())
            needs.Folder(rt::AssetKind::Picture, folder);
    }
    for (const char* key : {"panelAnimalTemplate", "buttonTemplate"})
        if (fields.contains(key)) needs.Object(fields[key]);
}

// The two templates use Custom because reading them takes the layout context as well as the value.
void AnimalSidebar::Describe(rt::TypeBuilder<AnimalSidebar>& t) {
    t.Prefetch(&AnimalSidebar::Prefetch)
        .Field("pathsSpritesToImport", &AnimalSidebar::pathsSpritesToImport)
        .Field("pathSpritesViewToImport", &AnimalSidebar::pathSpritesViewToImport)
        .Field("buttonSpacing", &AnimalSidebar::buttonSpacing)
        .Custom("panelAnimalTemplate",
                [](AnimalSidebar& s, const rt::json& v, rt::LayoutContext& ctx) {
                    return s.panelAnimalTemplate.Read(v, ctx);
                })
        .Custom("buttonTemplate",
                [](AnimalSidebar& s, const rt::json& v, rt::LayoutContext& ctx) {
                    return s.buttonTemplate.Read(v, ctx);
                })
        .Handler("SetAnimalInView", &AnimalSidebar::SetAnimalInView)
        .Handler("onClickButton", &AnimalSidebar::onClickButton)
        .Handler("onClickAnimalInViewButton", &AnimalSidebar::onClickAnimalInViewButton);
}
