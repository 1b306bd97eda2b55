#pragma once
// One option of the feed and benefit games, dragged onto the stage's target
// (the animal, the product). It follows the finger; the right one dropped on
// the target wins the stage; a wrong one dropped there flashes red, sounds
// the game's loser sound, vibrates and glides back; one dropped beside the
// target only glides back. Each game's options share a process-wide switch
// that lets them be dragged: it turns on 2.3 s after a stage's options
// start (at once, where it was left on) and off when a stage is won.

#include "games/OptionDrop.h"
#include "games/TapToLift.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rt {
class Image;
}  // namespace rt

class DraggableOption : public rt::Component, public rt::DragHandler, public LiftableItem {
  public:
    // Its place in its layout (its local position, which follows the screen's
    // shape) when it starts: where it glides back to.
    rt::Vector2 OriginalPos;
    float Easing = 0.5f;       // seconds of the glide back
    rt::Ref<rt::Image> image;  // the option's own picture
    OptionDrop drop;           // over the target, and whether rightly

    bool isMatch() const { return drop.isMatch; }

    void Start() override;
    void OnBeginDrag(rt::PointerEventData& event) override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnEndDrag(rt::PointerEventData& event) override;
    void OnTriggerEnter2D(rt::TriggerArea& other) override;
    void OnTriggerExit2D(rt::TriggerArea& other) override;
    bool CanLift() const override { return draggable_; }

  protected:
    // `draggable`: the game's process-wide switch; `target`: the name of the
    // object the options are dropped on.
    DraggableOption(bool& draggable, const char* target) : draggable_(draggable), target_(target) {}

    // Whether the option shows the stage's right picture.
    virtual bool IsRight() const = 0;
    // A drag begins (the options take drags).
    virtual void Began() {}
    // The right option was dropped on the target; the options are locked.
    virtual void Won() = 0;
    // A wrong option was dropped on the target.
    virtual void Refused() = 0;

    template <class T>
    static void DescribeOption(rt::TypeBuilder<T>& t) {
        t.template Field<float>("Easing", &T::Easing);
    }

  private:
    rt::Routine enableDrag();
    // Red, back to white in 0.5 s.
    rt::Routine DoAnimWrongAnswer();

    bool& draggable_;
    const char* target_;
};
