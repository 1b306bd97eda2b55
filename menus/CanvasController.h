/*
 * Lets a layout event set the active state of one assigned object through a bool handler.
 */
#pragma once
// Shows or hides the panel the layout assigns to it.

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

class CanvasController : public rt::Component {
  public:
    rt::Ref<rt::SceneObject> canvas;

    // With no canvas assigned, or once it is gone, the call does nothing.
    void showCanvas(bool isShown) {
        if (rt::SceneObject* object = canvas.get()) object->SetActive(isShown);
    }

    static void Describe(rt::TypeBuilder<CanvasController>& t) {
        t.Field("canvas", &CanvasController::canvas)
            .Handler("showCanvas", &CanvasController::showCanvas);
    }
};
