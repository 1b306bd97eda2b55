#pragma once
// A text label: its text in the runtime's font, wrapped to its rectangle.
//
// With `bestFit` it shrinks to fit: it is drawn at the largest size from
// `fontSize` down to `minFontSize` at which the text fits its rectangle
// without breaking a word ("Hippopotamus" on a narrow banner gets smaller,
// never "Hippopot-amus" or cut off). Without it the text is drawn at
// `fontSize`. Banners and every label a screen fills with a name use it.

#include <string>

#include "platform/Math.h"
#include "platform/ui/Graphic.h"

namespace rt {

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
  public:
    Text() { SetColor(Color::Black()); }
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float fontSize = 32;
    TextAlign alignment = TextAlign::Center;
    bool bestFit = false;
    float minFontSize = 16;

    // The size it is drawn at in its rectangle now: `fontSize`, or with
    // `bestFit` the size that fits (measured again only when the text, the
    // sizes or the rectangle changed).
    float drawnFontSize() const;

    static void Describe(TypeBuilder<Text>& t);

  private:
    std::string text_;
    // What the last fitted size was measured for.
    struct Fitted {
        std::string text;
        Vector2 box;
        float fontSize = 0, minFontSize = 0, size = 0;
    };
    mutable Fitted fitted_;
};

}  // namespace rt
