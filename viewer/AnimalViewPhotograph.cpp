/*
 * Builds one scroller panel per animal of the chosen category, each with a single photograph, and
 * shows the current one on a fullscreen panel. Start finds the scene objects first, then calls
 * InstantiateNewAnimal for each catalogue picture, which fills animalPhotographs under the
 * capitalised animal name. FullScreen later looks up the tracker's current animal in that map, so
 * nothing is loaded again when the view opens.
 */
#include "viewer/AnimalViewPhotograph.h"

#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Image.h"
#include "viewer/Lookup.h"
#include "viewer/ScrollSnap.h"

void AnimalViewPhotograph::Start() {
    rt::Runtime& app = runtime();
    animalPhotographs.clear();
    viewFullscreen = viewer::FindObject(app, "ViewFullscreen");
    panelFullscreen = viewer::FindObject(app, "PanelFullscreen");
    snapScroller = viewer::FindFirst<rt::SnapScroller>(app);
    scrollSnap = viewer::FindFirst<ScrollSnap>(app);

    animalCategory = viewer::CategoryInView();
    const std::string folder = pathsSpritesToImport + "/" + CategoryName(animalCategory);
    int index = 0;
    for (rt::Asset<rt::Picture> picture : app.resources().LoadAllPictures(folder))
        InstantiateNewAnimal(Utility::GetOnlyAnimalNameFromPattern(picture->name), index++);

    // The selection is cleared once used, so a later start of the screen does not jump to the same
    // animal again.
    if (!Utility::AnimalNameSelectedToView.empty()) {
        SetAnimalInView(Utility::AnimalNameSelectedToView);
        Utility::AnimalNameSelectedToView.clear();
    }
}

void AnimalViewPhotograph::InstantiateNewAnimal(const std::string& name, int /*index*/) {
    rt::Runtime& app = runtime();
    const std::string capitalised = Utility::CapitalizeFirstLetter(name);
    // The photograph has the same name as its folder: "lion" loads Lion/Lion under the view path.
    // If there is none, the map still gets an entry, with a null picture, and no panel is made.
    rt::Asset<rt::Picture> photo = app.resources().LoadPicture(pathSpritesViewToImport + "/" +
                                                               capitalised + "/" + capitalised);
    // One entry per animal: a second picture of the same animal adds nothing.
    if (!animalPhotographs.emplace(capitalised, photo).second || !photo) return;

    // The photograph is already in the map at this point, so FullScreen can show it even if no
    // panel comes about below.
    rt::SnapScroller* scroller = snapScroller.get();
    rt::SceneObject* panels = scroller ? scroller->content() : nullptr;
    if (!panels) return;
    rt::SceneObject* panel = InstantiateTemplate(app, panelAnimalTemplate, panels);
    if (!panel) return;
    panel->SetName("Panel" + capitalised);
    if (rt::SceneObject* first = panel->GetChild(0)) {
        if (auto* image = first->GetComponent<rt::Image>()) image->SetPicture(photo);
        first->SetName(Utility::CapitalizeFirstLetter(photo->name));
    }
    scroller->AddPanel(panel);
}

// Goes to the first child whose name is exactly "Panel" followed by the given name, capital letter
// included; with no match the view stays where it is.
void AnimalViewPhotograph::SetAnimalInView(const std::string& animalName) {
    rt::SceneObject* snapContent = runtime().tree().Find("SnapContent");
    rt::SnapScroller* scroller = snapScroller.get();
    if (!snapContent || !scroller) return;
    for (const auto& child : snapContent->children())
        if (child->name() == "Panel" + animalName)
            return scroller->GoToPanel(child->GetSiblingIndex());
}

void AnimalViewPhotograph::onClickButton() {
    SetAnimalInView(viewer::SelectedName(runtime()));
}

void AnimalViewPhotograph::FullScreen() {
    rt::SceneObject* view = viewFullscreen.get();
    ScrollSnap* tracker = scrollSnap.get();
    if (view) {
        // Puts the width and height back to normal, so a zoom from an earlier viewing does not
        // carry over.
        view->localScale = {1, 1, 0};
        if (auto* image = view->GetComponent<rt::Image>()) {
            // The map's keys are capitalised, so the tracker's name has to be too. No tracker or
            // no entry clears the picture instead of leaving the previous animal's.
            auto found = tracker ? animalPhotographs.find(
                                       Utility::CapitalizeFirstLetter(tracker->CurrentAimalName))
                                 : animalPhotographs.end();
            image->SetPicture(found == animalPhotographs.end() ? nullptr : found->second);
        }
    }
    // The panel is not switched on or off here; its place among its siblings decides whether it
    // covers the screen, as later ones are drawn over earlier ones. CloseView sends it to the back
    // the same way.
    if (rt::SceneObject* panel = panelFullscreen.get()) panel->SetAsLastSibling();
}

void AnimalViewPhotograph::CloseView() {
    if (rt::SceneObject* panel = panelFullscreen.get()) panel->SetAsFirstSibling();
}

void AnimalViewPhotograph::ZoomIn() {
    if (rt::SceneObject* view = viewFullscreen.get())
        StartRoutine(Utility::ZoomInImageAnim(*view, kZoomStep, kZoomLimit));
}

void AnimalViewPhotograph::Prefetch(const rt::json& fields, rt::AssetNeeds& needs) {
    const AnimalViewPhotograph defaults;
    const std::string catalogue =
        rt::AssetNeeds::Text(fields, "pathsSpritesToImport", defaults.pathsSpritesToImport);
    const std::string view =
        rt::AssetNeeds::Text(fields, "pathSpritesViewToImport", defaults.pathSpritesViewToImport);
    for (const std::string& animal : viewer::PrefetchCatalogue(needs, catalogue)) {
        const std::string name = Utility::CapitalizeFirstLetter(animal);
        // This path has to match the one InstantiateNewAnimal builds, capital letters included;
        // otherwise Start would ask for a photograph that was not fetched ahead.
        needs.Add(rt::AssetKind::Picture, view + "/" + name + "/" + name);
    }
    if (fields.contains("panelAnimalTemplate")) needs.Object(fields["panelAnimalTemplate"]);
}

void AnimalViewPhotograph::Describe(rt::TypeBuilder<AnimalViewPhotograph>& t) {
    t.Prefetch(&AnimalViewPhotograph::Prefetch)
        .Field("pathsSpritesToImport", &AnimalViewPhotograph::pathsSpritesToImport)
        .Field("pathSpritesViewToImport", &AnimalViewPhotograph::pathSpritesViewToImport)
        .Custom("panelAnimalTemplate",
                [](AnimalViewPhotograph& v, const rt::json& value, rt::LayoutContext& ctx) {
                    return v.panelAnimalTemplate.Read(value, ctx);
                })
        .Handler("SetAnimalInView", &AnimalViewPhotograph::SetAnimalInView)
        .Handler("onClickButton", &AnimalViewPhotograph::onClickButton)
        .Handler("FullScreen", &AnimalViewPhotograph::FullScreen)
        .Handler("CloseView", &AnimalViewPhotograph::CloseView)
        .Handler("ZoomIn", &AnimalViewPhotograph::ZoomIn);
}
