#include "platform/ui/Text.h"

namespace rt {

void Text::Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Property("text", &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Custom("alignment", [](Text& text, const json& v, LayoutContext&) {
            return ReadNamed(v, text.alignment,
                             {{"Left", TextAlign::Left},
                              {"Center", TextAlign::Center},
                              {"Right", TextAlign::Right}});
        });
}

}  // namespace rt
