#pragma once
// One draggable animal of the shadow match game. It follows the finger;
// dropped on its own shadow it glides onto it and stays, dropped anywhere
// else it glides back to where it started.

#include "games/ShadowMatch/ShadowMatchModel.h"
#include "games/TapToLift.h"
#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class ShadowMatchGame;

class MoveObject : public rt::Component, public rt::DragHandler, public LiftableItem {
  public:
    rt::Ref<ShadowMatchGame> shadowMatchGame;  // the scene's game, found at start
    rt::Vector2 OriginalPos;                   // where a missed drop returns to
    float Easing = 0.2f;                       // seconds of the glide back
    ShadowItem item;                           // draggable, matched, the shadow's place

    void Start() override;
    void OnBeginDrag(rt::PointerEventData& event) override;
    void OnDrag(rt::PointerEventData& event) override;
    void OnEndDrag(rt::PointerEventData& event) override;
    void OnTriggerEnter2D(rt::TriggerArea& other) override;
    void OnTriggerExit2D(rt::TriggerArea& other) override;
    // Until it is placed.
    bool CanLift() const override { return item.isDraggable; }

    static void Describe(rt::TypeBuilder<MoveObject>& t);
};
