/*
 * Helpers for the animal screens that choose the category, list its catalogue for prefetching and
 * split text.
 */
#include "viewer/Lookup.h"

#include "foundation/Utility.h"
#include "platform/Layout.h"

namespace viewer {

Category CategoryInView() {
    const Category category = Utility::AnimalCategorySelectedMainMenu;
    return category == Category::None ? Category::Birds : category;
}

std::vector<std::string> PrefetchCatalogue(rt::AssetNeeds& needs,
                                           const std::string& catalogueRoot) {
    std::vector<std::string> names;
    // The name comes from the part after the last slash; a path without a slash is used whole,
    // because npos + 1 wraps to 0.
    for (const std::string& path :
         needs.Folder(rt::AssetKind::Picture, catalogueRoot + "/" + CategoryName(CategoryInView())))
        names.push_back(Utility::GetOnlyAnimalNameFromPattern(path.substr(path.rfind('/') + 1)));
    return names;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    while (true) {
        // Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
        const std::size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

}  // namespace viewer
