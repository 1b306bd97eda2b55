#pragma once
// A scroll view: its own rectangle is the viewport and a larger content
// object moves inside it when dragged, never leaving a gap at an edge (a
// content smaller than the viewport stays inside it). Optional scrollbars
// follow the position and move the content when dragged.
//
// The content shows only inside the view's rectangle, drawn and hit there alone.
//
// The normalised position runs 0..1 on each axis: 0 when the content's
// left (bottom) edge meets the viewport's, 1 when its right (top) edge does.

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {

class ScrollView : public Component, public DragHandler, public ClipsChildren {
  public:
    Ref<SceneObject> content;
    bool horizontal = true;
    bool vertical = true;
    Ref<SceneObject> horizontalScrollbar;  // objects with a Scrollbar
    Ref<SceneObject> verticalScrollbar;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    // Moves the content the least that shows `object` (a part of the
    // content) whole, `margin` units inside the viewport's edges, as far as
    // the content reaches; an object in view already stays where it is.
    void ShowObject(const SceneObject& object, float margin = 0);

    // Connects the scrollbars and keeps the content within bounds.
    void Start() override;
    // A content that changed its size or place (children added, shown or
    // hidden) is brought back within bounds and the scrollbars follow it.
    void Update() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

    static void Describe(TypeBuilder<ScrollView>& t);

  private:
    // The content's rectangle in the viewport's space.
    Rect ContentRect() const;
    // The rectangle of `object` in the viewport's space (the box of its corners).
    Rect RectInView(const SceneObject& object) const;
    // Moves the content by `shift` (viewport space), limited to the bounds.
    void MoveContent(Vector2 shift);
    void SyncScrollbars();

    Vector3 dragStart_;  // the content's position when the drag began
    Rect lastContent_;   // the content's rectangle when the view last placed it
};

}  // namespace rt
