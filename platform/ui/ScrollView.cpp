/*
 * Moves a content object within a viewport, measuring both in the viewport's own space. Drags,
 * scrollbar changes, SetNormalizedPosition and ShowObject each work out a shift and hand it to
 * MoveContent, which limits it, applies it in the content's parent space, records the resulting
 * rectangle and updates the scrollbars. Update compares against that record to notice changes made
 * from outside. The per-axis arithmetic is in Span, so both axes follow the same rules.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/ui/RectUtil.h"
#include "platform/ui/Scrollbar.h"

namespace rt {

namespace {

// One axis of the view and the content, as low and high edges in viewport space.
struct Span {
    float viewMin, viewMax, contentMin, contentMax;
    // How far the content can scroll; zero or negative when it fits inside the view.
    float range() const { return (contentMax - contentMin) - (viewMax - viewMin); }
    // The shift that keeps the content covering the view (or inside it).
    float Limit(float shift) const {
        // The two shifts that line up the low and the high edges. For a view of 0 to 100 and
        // content of -50 to 250 they are 50 and -150; for content of 20 to 60 they are -20 and 40,
        // so their order swaps and min and max are needed.
        const float a = viewMin - contentMin, b = viewMax - contentMax;
        return std::clamp(shift, std::min(a, b), std::max(a, b));
    }
    // View 0 to 100 with content -50 to 250 has a range of 200 and gives 50 / 200 = 0.25. Content
    // that fits reports 0.
    float Normalized() const { return range() > 0 ? Clamp01((viewMin - contentMin) / range()) : 0; }
    float ShiftTo(float normalized) const {
        // The inverse of Normalized, as a shift from the present place: 0.5 in the same example
        // gives -50, putting the content at -100 to 200.
        return range() > 0 ? viewMin - Clamp01(normalized) * range() - contentMin : 0;
    }
};

Span SpanX(const Rect& view, const Rect& content) {
    return {view.x, view.x + view.width, content.x, content.x + content.width};
}
Span SpanY(const Rect& view, const Rect& content) {
    return {view.y, view.y + view.height, content.y, content.y + content.height};
}

}  // namespace

Rect ScrollView::ContentRect() const {
    const SceneObject* c = content.get();
    return c ? RectInView(*c) : Rect{};
}

Rect ScrollView::RectInView(const SceneObject& object) const {
    const Rect local = object.LocalRect();
    const Affine2 toView = sceneObject().WorldMatrix().Inverse() * object.WorldMatrix();
    // All four corners are needed, because a rotated object's extremes need not be its min and max
    // corners.
    const Vector2 corners[] = {toView.Apply(local.min()), toView.Apply(local.max()),
                               toView.Apply({local.x + local.width, local.y}),
                               toView.Apply({local.x, local.y + local.height})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& p : corners) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 ScrollView::normalizedPosition() const {
    const Rect view = sceneObject().LocalRect(), c = ContentRect();
    return {SpanX(view, c).Normalized(), SpanY(view, c).Normalized()};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    const Rect view = sceneObject().LocalRect(), c = ContentRect();
    MoveContent({SpanX(view, c).ShiftTo(position.x), SpanY(view, c).ShiftTo(position.y)});
}

void ScrollView::ShowObject(const SceneObject& object, float margin) {
    const Rect view = sceneObject().LocalRect(), r = RectInView(object);
    // The shift along one axis that brings [lo, hi] inside [viewLo, viewHi].
    auto into = [margin](float lo, float hi, float viewLo, float viewHi) {
        // The low edge is tested first, so an object too large for the view is aligned by it if
        // both edges stick out. With a margin of 10, an object at 95 to 120 in a view of 0 to 100
        // shifts by -30.
        if (lo < viewLo + margin) return viewLo + margin - lo;
        if (hi > viewHi - margin) return viewHi - margin - hi;
        return 0.0f;
    };
    MoveContent({into(r.x, r.x + r.width, view.x, view.x + view.width),
                 into(r.y, r.y + r.height, view.y, view.y + view.height)});
}

void ScrollView::MoveContent(Vector2 shift) {
    SceneObject* c = content.get();
    if (!c) return;
    const Rect view = sceneObject().LocalRect(), box = ContentRect();
    // An axis that is switched off gets no shift at all, not even one back into bounds.
    const Vector2 limited{horizontal ? SpanX(view, box).Limit(shift.x) : 0,
                          vertical ? SpanY(view, box).Limit(shift.y) : 0};
    // Viewport space to the space the content is positioned in.
    const Vector2 screen =
        sceneObject().WorldMatrix().Apply(limited) - sceneObject().WorldMatrix().Apply({0, 0});
    const Vector2 move = LocalVector(c->parent(), screen);
    c->localPosition = c->localPosition + Vector3{move.x, move.y, 0};
    // Recorded after the move, so that Update does not take the view's own change for an outside
    // one.
    lastContent_ = ContentRect();
    SyncScrollbars();
}

void ScrollView::Update() {
    // An empty shift still passes through the limits, which pulls the content back if it is out of
    // bounds.
    if (ContentRect() != lastContent_) MoveContent({});
}

void ScrollView::SyncScrollbars() {
    const Rect view = sceneObject().LocalRect(), c = ContentRect();
    const Vector2 position = normalizedPosition();
    auto sync = [](const Ref<SceneObject>& object, float value, float size) {
        if (SceneObject* o = object.get())
            if (auto* bar = o->GetComponent<Scrollbar>()) {
                bar->SetSize(size);
                // Without notifying, as the bar's listener would call SetNormalizedPosition and
                // come back here.
                bar->SetValueWithoutNotify(value);
            }
    };
    auto share = [](float viewSize, float contentSize) {
        // Content of no size gives a handle that fills the track.
        return contentSize > 0 ? Clamp01(viewSize / contentSize) : 1.0f;
    };
    sync(horizontalScrollbar, position.x, share(view.width, c.width));
    sync(verticalScrollbar, position.y, share(view.height, c.height));
}

void ScrollView::Start() {
    auto connect = [this](const Ref<SceneObject>& object, bool isVertical) {
        SceneObject* o = object.get();
        auto* bar = o ? o->GetComponent<Scrollbar>() : nullptr;
        if (!bar) return;
        bar->onValueChanged.AddListener([self = ref<ScrollView>(), isVertical](float value) {
            if (ScrollView* view = self.get()) {
                // Read first so that the other axis keeps its position.
                Vector2 position = view->normalizedPosition();
                (isVertical ? position.y : position.x) = value;
                view->SetNormalizedPosition(position);
            }
        });
    };
    connect(horizontalScrollbar, false);
    connect(verticalScrollbar, true);
    MoveContent({});
}

void ScrollView::OnBeginDrag(PointerEventData&) {
    if (SceneObject* c = content.get()) dragStart_ = c->localPosition;
}

void ScrollView::OnDrag(PointerEventData& event) {
    // The content follows the pointer from where the drag began.
    SceneObject* c = content.get();
    if (!c) return;
    // The pointer's offset is counted from the press, so the content must return to its start
    // before the whole offset is applied; otherwise each event would add the earlier movement
    // again.
    c->localPosition = dragStart_;
    MoveContent(LocalVector(&sceneObject(), event.position - event.pressPosition));
}

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
    t.Field("content", &ScrollView::content)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollView::verticalScrollbar);
}

}  // namespace rt
