/*
 * Converts categories to names and back through one table.
 */
#include "foundation/Category.h"

#include <array>
#include <cctype>

namespace {
// The position is the enum's value, so both must keep the same order: "Sea" stands at 5, as
// Category::Sea does.
constexpr std::array<const char*, 8> kNames = {"None",          "PetHouse", "PetFarm", "Wild",
                                               "WildPredators", "Sea",      "Birds",   "Insects"};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string CategoryName(Category category) {
    auto index = static_cast<std::size_t>(category);
    // Values outside the table give "None"; a negative one becomes a huge index and fails the same
    // test.
    return index < kNames.size() ? kNames[index] : "None";
}

std::optional<Category> ParseCategory(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (EqualIgnoringCase(name, kNames[i])) return static_cast<Category>(i);
    return std::nullopt;
}
