#pragma once
// The pen the drawing screen's tools change: a colour (with the remembered
// transparency), the eraser and the transparency. It only changes the
// canvas's process-wide pen.

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Math.h"

class PenSettings : public rt::Component {
  public:
    // The remembered transparency: the pen alpha every colour gets.
    float transparency = 1;

    // The pen becomes (c.r, c.g, c.b, transparency); the newest canvas takes
    // up its pen brush again.
    void SetColour(rt::Color colour);
    // Opaque white, whatever the transparency.
    void SelectEraser();
    // Remembers `amount` and makes it the pen's alpha.
    void SetTransparency(float amount);

    static void Describe(rt::TypeBuilder<PenSettings>& t);
};
