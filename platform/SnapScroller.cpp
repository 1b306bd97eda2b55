/*
 * Shows one of several side-by-side panels by moving their common parent, the content, along x.
 * Drag events move the content directly; letting go picks a panel through GoToPanel, which only
 * sets the index and the snapping_ flag, and Update then glides the content to the x that TargetX
 * works out. dragging_ and snapping_ decide who moves the content, so a drag clears snapping_ and
 * Update leaves the content alone while a drag lasts.
 */
#include "platform/SnapScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/ui/RectUtil.h"

namespace rt {

SceneObject* SnapScroller::content() {
    if (!content_ && sceneObject().childCount() > 0) content_ = sceneObject().GetChild(0)->ref();
    return content_.get();
}

void SnapScroller::SetContent(SceneObject* object) {
    // A null object empties the reference, so the next content() call falls back to the first
    // child.
    content_ = object ? object->ref() : Ref<SceneObject>();
}

std::vector<SceneObject*> SnapScroller::panels() {
    std::vector<SceneObject*> out;
    if (SceneObject* c = content())
        for (auto& child : c->children())
            if (!child->pendingDestroy()) out.push_back(child.get());
    return out;
}

void SnapScroller::AddPanel(SceneObject* panel) {
    SceneObject* c = content();
    if (!panel) return;
    if (!c)
        return runtime().log().Error(sceneObject().path() + ": SnapScroller has no content object");
    panel->SetParent(c);
    LayOut();
}

float SnapScroller::PanelWidth() const {
    const SceneObject& self = sceneObject();
    return self.hasRect ? self.LocalRect().width : self.tree().screenRect().width;
}

void SnapScroller::LayOut() {
    const float width = PanelWidth();
    const std::vector<SceneObject*> list = panels();
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneObject& panel = *list[i];
        panel.hasRect = true;
        // Both x anchors sit on one point, so sizeDelta.x is the full width. Only x is touched; a
        // panel keeps its own vertical layout. The shift below is relative and comes to zero for a
        // panel already in place, which makes it fine to repeat every frame.
        panel.rect.anchorMin.x = panel.rect.anchorMax.x = panel.rect.pivot.x = 0.5f;
        panel.rect.sizeDelta.x = width;
        // Shift so that the panel's centre (its pivot) lands on i * width.
        panel.localPosition.x += width * float(i) - panel.LocalMatrix().Apply({0, 0}).x;
    }
}

float SnapScroller::TargetX(int index) {
    SceneObject* c = content();
    if (!c) return 0;
    const SceneObject& self = sceneObject();
    const Vector2 centre = self.WorldMatrix().Apply(self.LocalRect().center());
    const Vector2 inParent = c->parent() ? LocalPoint(*c->parent(), centre) : centre;
    // Where the panel's centre would be with the content at offset 0; taken
    // with the offset really at 0, so the target carries no rounding from
    // wherever the content is now.
    const float offset = c->localPosition.x;
    // Example: with the viewport's centre at 200, width 400 and an unscaled content whose origin
    // lies at 0, panel 2 is centred at 800 and the target is 200 - 800 = -600. The real offset
    // must be put back before returning.
    c->localPosition.x = 0;
    const float panelCentre = c->LocalMatrix().Apply({PanelWidth() * float(index), 0}).x;
    c->localPosition.x = offset;
    return inParent.x - panelCentre;
}

void SnapScroller::GoToPanel(int index) {
    const int count = int(panels().size());
    if (count == 0) return;
    const int next = std::clamp(index, 0, count - 1);
    const bool changed = next != current_;
    current_ = next;
    // Set even when the index stays the same; this is what springs the content back after a short
    // drag.
    snapping_ = true;
    if (instant) SnapInstantly();
    // Comes last, so a handler that calls GoToPanel itself is not overwritten by the rest of this
    // call.
    if (changed) onPanelChanged.Invoke(current_);
}

void SnapScroller::NextScreen() {
    const int count = int(panels().size());
    GoToPanel(current_ + 1 < count ? current_ + 1 : endless ? 0 : current_);
}

void SnapScroller::PreviousScreen() {
    const int count = int(panels().size());
    // With no panels an endless scroller asks for -1 here, and GoToPanel returns before using it.
    GoToPanel(current_ > 0 ? current_ - 1 : endless ? count - 1 : current_);
}

void SnapScroller::SnapInstantly() {
    if (SceneObject* c = content()) c->localPosition.x = TargetX(current_);
    snapping_ = false;
}

void SnapScroller::Awake() {
    LayOut();
    // Sets the index directly, so the starting panel is not reported. The inner max keeps the
    // upper bound at 0 without panels, as std::clamp needs bounds in order.
    current_ = std::clamp(startingPanel, 0, std::max(0, int(panels().size()) - 1));
    SnapInstantly();
}

void SnapScroller::Update() {
    LayOut();
    // Panels removed since the last frame may leave the index past the end.
    const int count = int(panels().size());
    // GoToPanel clamps the index and reports the new one.
    if (count > 0 && current_ >= count) GoToPanel(current_);
    const float dt = runtime().time().unscaledDeltaTime();
    if (dragging_) {
        if (dt > 0) velocity_ = (dragX_ - frameX_) / dt;
        frameX_ = dragX_;
        return;
    }
    SceneObject* c = content();
    if (!snapping_ || !c) return;
    const float target = TargetX(current_);
    // At snapSpeed 10 and dt 0.1 s, a distance of 300 shrinks to about 110. Two half steps give
    // the same result as one whole step, so the glide does not depend on the frame rate.
    const float x =
        snapSpeed > 0 ? target + (c->localPosition.x - target) * std::exp(-snapSpeed * dt) : target;
    if (std::abs(x - target) <= 0.5f)
        SnapInstantly();
    else
        c->localPosition.x = x;
}

void SnapScroller::OnBeginDrag(PointerEventData& event) {
    SceneObject* c = content();
    if (!c) return;
    dragging_ = true;
    snapping_ = false;
    dragStartContentX_ = c->localPosition.x;
    // Starting from the press position counts the way the pointer went before the drag was
    // recognised.
    dragX_ = frameX_ = event.pressPosition.x;
    velocity_ = 0;
}

void SnapScroller::OnDrag(PointerEventData& event) {
    SceneObject* c = content();
    if (!dragging_ || !c) return;
    dragX_ = event.position.x;
    // Measured from the press each time rather than added up step by step, so no rounding gathers.
    c->localPosition.x =
        dragStartContentX_ + LocalVector(c->parent(), event.position - event.pressPosition).x;
}

void SnapScroller::OnEndDrag(PointerEventData& event) {
    if (!dragging_) return;
    dragging_ = false;
    // The speed of the release frame when the pointer moved in it, else of the frame before.
    const float dt = runtime().time().unscaledDeltaTime();
    const float velocity = dragX_ != frameX_ && dt > 0 ? (dragX_ - frameX_) / dt : velocity_;
    const float distance = event.position.x - event.pressPosition.x;
    auto swiped = [&](float sign) {
        return sign * distance > 0 &&
               (sign * distance > swipeThreshold || sign * velocity > swipeVelocity);
    };
    // With the default thresholds, 30 pixels to the left at 1200 pixels per second to the left
    // goes on by speed alone; the same drag ending with a flick to the right matches neither
    // direction and springs back.
    if (swiped(-1))
        NextScreen();
    else if (swiped(1))
        PreviousScreen();
    else
        GoToPanel(current_);
}

void SnapScroller::Describe(TypeBuilder<SnapScroller>& t) {
    t.Field("content", &SnapScroller::content_)
        .Field("endless", &SnapScroller::endless)
        .Field("swipeThreshold", &SnapScroller::swipeThreshold)
        .Field("swipeVelocity", &SnapScroller::swipeVelocity)
        .Field("snapSpeed", &SnapScroller::snapSpeed)
        .Field("startingPanel", &SnapScroller::startingPanel)
        .Field("instant", &SnapScroller::instant)
        .Field("onPanelChanged", &SnapScroller::onPanelChanged)
        .Handler("NextScreen", &SnapScroller::NextScreen)
        .Handler("PreviousScreen", &SnapScroller::PreviousScreen)
        .Handler("GoToPanel", &SnapScroller::GoToPanel);
}

}  // namespace rt
