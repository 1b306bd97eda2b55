#pragma once
// A text label.

#include <string>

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

    static void Describe(TypeBuilder<Text>& t);

  private:
    std::string text_;
};

}  // namespace rt
