/*
 * Opens, resizes and closes a photograph panel by changing its anchors, offsets and place among
 * its siblings; the panel object itself is never deactivated here. Start looks up the scene
 * objects by name and records the panel's windowed layout, which MinimizePhotograph later puts
 * back through PlacePanel. The picture travels separately: SetSpriteViewPhotograph starts a
 * request and a routine hands the result to the image once it is ready. The open or closed state
 * is written to the settings on each change and read again in Start.
 */
#include "viewer/Photograph.h"

#include "foundation/PlayerPrefsData.h"
#include "platform/PictureRequest.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"
#include "viewer/Lookup.h"
#include "viewer/ScrollSnap.h"

void Photograph::Start() {
    rt::Runtime& app = runtime();
    scrollSnap = viewer::FindFirst<ScrollSnap>(app);
    panelPhotograph = viewer::FindObject(app, "PanelPhotograph");
    if (rt::SceneObject* panel = panelPhotograph.get()) panel->SetAsFirstSibling();
    minimizeButtonPhotograph = viewer::FindObject(app, "Minimize");
    fullscreenButtonPhotograph = viewer::FindObject(app, "FullScreen");
    viewer::SetActive(minimizeButtonPhotograph, false);
    if (rt::SceneObject* panel = panelPhotograph.get()) {
        // The edge offsets follow from the rectangle: its corners' distances
        // from the anchors.
        const rt::RectLayout& r = panel->rect;
        // The offsets are measured before anything moves the panel, since they are the only record
        // of the windowed layout. With x position 100, width 200 and pivot 0.5 they become 0 and
        // 200, from which PlacePanel computes width 200 and position 100 again.
        const rt::Vector2 position = panel->localPosition.xy();
        anchorMinPhotograph = r.anchorMin;
        anchorMaxPhotograph = r.anchorMax;
        offsetMinPhotograph = {position.x - r.sizeDelta.x * r.pivot.x,
                               position.y - r.sizeDelta.y * r.pivot.y};
        offsetMaxPhotograph = {position.x + r.sizeDelta.x * (1 - r.pivot.x),
                               position.y + r.sizeDelta.y * (1 - r.pivot.y)};
    }
    bgPhotograph = viewer::FindObject(app, "BGPhotograph");
    viewer::SetActive(bgPhotograph, false);
    photograph = viewer::FindObject(app, "Photograph");
    // The setting is true while the panel is closed, so false means it has to be reopened. This
    // waits until the layout, background and button are known, because opening uses all of them.
    if (!PlayerPrefsData::Of(*this).GetAnimalViewModeButton()) ViewPhotographButton();
    if (!PhotographModeInMainMenu) {
        viewer::SetActive(minimizeButtonPhotograph, false);
        viewer::SetActive(fullscreenButtonPhotograph, false);
    }
}

// Starts loading the picture for an animal; "Lion" gives the path
// "Images/Animals/Photograph/Lion/Lion" with the default folder. Without the image object it
// returns early and leaves a running load alone.
void Photograph::SetSpriteViewPhotograph(const std::string& animalName) {
    rt::SceneObject* shown = runtime().tree().Find("animalPhotograph");
    auto* image = shown ? shown->GetComponent<rt::Image>() : nullptr;
    // The old routine is stopped before the new one starts, so a slow earlier request cannot
    // overwrite a later animal's picture.
    if (!image) return;
    // Never the last animal's photograph under this one's name while it loads.
    StopRoutine(loadingPhotograph_);
    image->SetPicture(nullptr);
    const std::string path = pathAnimalPhotograph + "/" + animalName + "/" + animalName;
    loadingPhotograph_ = StartRoutine(
        ShowPhotograph(image->ref<rt::Image>(), rt::PictureRequest::Start(runtime(), path)));
}

rt::Routine Photograph::ShowPhotograph(rt::Ref<rt::Image> image,
                                       std::shared_ptr<rt::PictureRequest> request) {
    while (!request->ready()) co_await rt::NextFrame{};
    // The image is looked up through its reference only after the wait, as it may have gone in the
    // frames between.
    if (rt::Image* target = image.get()) target->SetPicture(request->Take(runtime()));
}

// The panel always opens windowed, because MinimizePhotograph also shows the background and raises
// the panel.
void Photograph::ViewPhotographButton() {
    viewer::SetActive(photograph, false);
    PlayerPrefsData::Of(*this).SetAnimalViewModeButton(false);
    MinimizePhotograph();
}

// The inverse of the measurement in Start: the size is the difference of the offsets, and the
// position is the lower offset plus the pivot's share of that size.
void Photograph::PlacePanel(rt::Vector2 anchorMin, rt::Vector2 anchorMax, rt::Vector2 offsetMin,
                            rt::Vector2 offsetMax) {
    rt::SceneObject* panel = panelPhotograph.get();
    if (!panel) return;
    rt::RectLayout& r = panel->rect;
    panel->hasRect = true;
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.sizeDelta = {offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
    panel->localPosition.x = offsetMin.x + r.sizeDelta.x * r.pivot.x;
    panel->localPosition.y = offsetMin.y + r.sizeDelta.y * r.pivot.y;
}

void Photograph::MinimizePhotograph() {
    if (PhotographModeInMainMenu) {
        viewer::SetActive(minimizeButtonPhotograph, false);
        viewer::SetActive(fullscreenButtonPhotograph, true);
    }
    viewer::SetActive(bgPhotograph, true);
    PlacePanel(anchorMinPhotograph, anchorMaxPhotograph, offsetMinPhotograph, offsetMaxPhotograph);
    // Second to last: exactly one sibling stays above the windowed panel.
    if (rt::SceneObject* panel = panelPhotograph.get())
        if (rt::SceneObject* parent = panel->parent())
            panel->SetSiblingIndex(parent->childCount() - 2);
}

// Anchors at opposite corners with zero offsets give a size delta of zero, so the panel spans its
// parent exactly.
void Photograph::FullscreenPhotograph() {
    if (PhotographModeInMainMenu) {
        viewer::SetActive(minimizeButtonPhotograph, true);
        viewer::SetActive(fullscreenButtonPhotograph, false);
    }
    PlacePanel({0, 0}, {1, 1}, {0, 0}, {0, 0});
    if (rt::SceneObject* panel = panelPhotograph.get()) panel->SetAsLastSibling();
}

// Closing only sends the panel behind its siblings and keeps its present layout; the next opening
// restores the windowed one.
void Photograph::CloseViewPhotographButton() {
    if (rt::SceneObject* panel = panelPhotograph.get()) panel->SetAsFirstSibling();
    viewer::SetActive(bgPhotograph, false);
    viewer::SetActive(photograph, true);
    PlayerPrefsData::Of(*this).SetAnimalViewModeButton(true);
}

void Photograph::NextView() {
    if (ScrollSnap* tracker = scrollSnap.get()) tracker->GoNext();
}

void Photograph::Describe(rt::TypeBuilder<Photograph>& t) {
    t.Field("pathAnimalPhotograph", &Photograph::pathAnimalPhotograph)
        .Field("PhotographModeInMainMenu", &Photograph::PhotographModeInMainMenu)
        .Handler("ViewPhotographButton", &Photograph::ViewPhotographButton)
        .Handler("MinimizePhotograph", &Photograph::MinimizePhotograph)
        .Handler("FullscreenPhotograph", &Photograph::FullscreenPhotograph)
        .Handler("CloseViewPhotographButton", &Photograph::CloseViewPhotographButton)
        .Handler("NextView", &Photograph::NextView);
}
