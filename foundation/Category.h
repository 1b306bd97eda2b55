#pragma once
// The animal categories. The names other than None are also the catalogue
// folder names, the main menu's category button names and the category
// background names.

#include <optional>
#include <string>
#include <string_view>

enum class Category {
    None = 0,
    PetHouse = 1,
    PetFarm = 2,
    Wild = 3,
    WildPredators = 4,
    Sea = 5,
    Birds = 6,
    Insects = 7
};

// The value's name ("Wild"); "None" for None.
std::string CategoryName(Category category);
// The value a name gives, without regard to letter case; nothing for other texts.
std::optional<Category> ParseCategory(std::string_view name);
