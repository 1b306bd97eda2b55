#pragma once
// A horizontal panel view: panels side by side in a content object, each as
// wide as the scroller's own rectangle (the viewport), one showing at a time.
// The panels are the content's children in sibling order; panel i is centred
// at x = i * width in the content's space, and they are kept there every
// frame (so a new screen width lays them out again).
//
// A drag moves the content with the pointer. On release, a drag further than
// `swipeThreshold` pixels, or moving faster than `swipeVelocity` pixels per
// second in the drag's direction in its last frame, goes one panel on (a drag
// to the left shows the next panel); anything shorter springs back. The
// content then glides to the current panel: the remaining distance shrinks by
// exp(-snapSpeed * dt) each frame and the content lands exactly on the panel
// once within half a pixel.
//
// The current index changes only through GoToPanel, NextScreen,
// PreviousScreen and swipes; each change is reported through onPanelChanged
// after currentIndex() already gives the new index. Asking for the current
// panel again reports nothing and glides back to it.

#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {

class SnapScroller : public Component, public DragHandler {
  public:
    // The content object; by default the scroller's first child.
    SceneObject* content();
    void SetContent(SceneObject* object);
    // Moves `panel` under the content as the last panel (an error when there
    // is no content object).
    void AddPanel(SceneObject* panel);
    std::vector<SceneObject*> panels();

    int currentIndex() const { return current_; }
    // Goes to panel `index`, clamped to the panels there are.
    void GoToPanel(int index);
    // One panel on or back; at either end this springs back, unless
    // `endless`, where the last panel is followed by the first.
    void NextScreen();
    void PreviousScreen();
    // Puts the content on the current panel at once.
    void SnapInstantly();
    // Whether the content rests on the current panel.
    bool settled() const { return !dragging_ && !snapping_; }

    bool endless = false;
    float swipeThreshold = 50;
    float swipeVelocity = 1000;
    float snapSpeed = 10;
    // The panel shown when the scroller is created from a layout.
    int startingPanel = 0;
    // Jump to panels instead of gliding.
    bool instant = false;
    Event<int> onPanelChanged;

    void Awake() override;
    void Update() override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

    static void Describe(TypeBuilder<SnapScroller>& t);

  private:
    float PanelWidth() const;
    void LayOut();
    // The content's local x that centres panel `index` in the viewport.
    float TargetX(int index);

    Ref<SceneObject> content_;
    int current_ = 0;
    bool snapping_ = false;
    bool dragging_ = false;
    float dragStartContentX_ = 0;
    float dragX_ = 0;     // the pointer's x at the last drag step
    float frameX_ = 0;    // the pointer's x at the last update
    float velocity_ = 0;  // pixels per second over the last frame
};

}  // namespace rt
