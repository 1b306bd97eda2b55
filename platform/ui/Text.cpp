/*
 * Chooses the size a label is drawn at and binds its layout keys. With best fit on, the font's
 * measurement is kept together with the inputs it was made for, and later calls reuse it until one
 * of them differs.
 */
#include "platform/ui/Text.h"

#include "platform/Font.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"

namespace rt {

float Text::drawnFontSize() const {
    // When the minimum is not below fontSize there is nothing to shrink to, so fontSize wins even
    // over a larger minimum.
    if (!bestFit || fontSize <= minFontSize) return fontSize;
    const Rect rect = sceneObject().LocalRect();
    const Vector2 box{rect.width, rect.height};
    // A size of 0 marks that no measurement is held yet.
    if (fitted_.size > 0 && fitted_.text == text_ && fitted_.box == box &&
        fitted_.fontSize == fontSize && fitted_.minFontSize == minFontSize)
        return fitted_.size;
    fitted_ = {text_, box, fontSize, minFontSize,
               runtime().font().FittingSize(text_, fontSize, minFontSize, box.x, box.y)};
    return fitted_.size;
}

void Text::Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Property("text", &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize)
        .Custom("alignment", [](Text& text, const json& v, LayoutContext&) {
            return ReadNamed(v, text.alignment,
                             {{"Left", TextAlign::Left},
                              {"Center", TextAlign::Center},
                              {"Right", TextAlign::Right}});
        });
}

}  // namespace rt
