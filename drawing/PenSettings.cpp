/*
 * Writes the tools' choices into Drawable's static pen colour; of these operations only SetColour
 * also makes the current canvas set its brush.
 */
#include "drawing/PenSettings.h"

#include "drawing/Drawable.h"

void PenSettings::SetColour(rt::Color colour) {
    // The given colour's own alpha is ignored: with transparency 0.25, opaque red becomes (1, 0,
    // 0, 0.25).
    Drawable::Pen_Colour = {colour.r, colour.g, colour.b, transparency};
    if (Drawable* canvas = Drawable::drawable.get()) canvas->SetPenBrush();
}

void PenSettings::SelectEraser() {
    // Channels above 1 are clamped when written: opaque white pixels.
    Drawable::Pen_Colour = {255, 255, 255, 1};
}

void PenSettings::SetTransparency(float amount) {
    transparency = amount;
    Drawable::Pen_Colour.a = amount;
}

void PenSettings::Describe(rt::TypeBuilder<PenSettings>& t) {
    t.Field("transparency", &PenSettings::transparency)
        .Handler("SelectEraser", &PenSettings::SelectEraser)
        .Handler("SetTransparency", &PenSettings::SetTransparency);
}
