#pragma once
// One catalogue entry.

#include <string>

#include "foundation/Category.h"

namespace rt {
struct Picture;
}

struct Animal {
    std::string Name;
    std::string NameInArabic;  // the display name (English, despite the name)
    std::string NameWithPattern;
    Category category = Category::None;
    std::string Background;
    const rt::Picture* CataloguePicture = nullptr;
    int ImagesCount = 0;
};
