#pragma once
// One catalogue entry.

#include <string>

#include "foundation/Category.h"
#include "platform/Asset.h"

namespace rt {
struct Picture;
}

struct Animal {
    std::string Name;
    std::string NameInArabic;  // the display name (English, despite the name)
    std::string NameWithPattern;
    Category category = Category::None;
    std::string Background;
    rt::Asset<rt::Picture> CataloguePicture;
    int ImagesCount = 0;
};
