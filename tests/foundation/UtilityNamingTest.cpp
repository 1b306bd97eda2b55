/*
 * Checks the text helpers that take picture names apart and the fixed tables that give animals
 * their display names and numbers their letters. The helpers are called directly on Utility,
 * without an app. The animal table comes as a key list, which fixes the order, and a map, which
 * serves lookups, so the tests also hold one against the other.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/Utility.h"

namespace {

TEST(UtilityNaming, AnimalAndBackgroundPiecesOfPictureNames) {
    struct Case {
        std::string picture, animal, background;
    };
    // The results are those of splitting at underscores and then the first piece at dashes: the
    // animal is the second dash piece, or the only one, and the background the second underscore
    // piece. "a-b-c_Sea" gives "a-b-c" and "Sea", then "b" from the first. Further pieces are
    // dropped; blanks and case are kept.
    for (const Case& c : {
             Case{"03-Dolphin_Sea", "Dolphin", "Sea"},
             Case{"Dolphin_Sea", "Dolphin", "Sea"},
             Case{"03-Dolphin", "Dolphin", ""},
             Case{"Dolphin", "Dolphin", ""},
             Case{"Lion_", "Lion", ""},
             Case{"_Sea", "", "Sea"},
             Case{"03-Dolphin_Sea_Big", "Dolphin", "Sea"},
             Case{"a-b-c_Sea", "b", "Sea"},
             Case{"03-_Sea", "", "Sea"},
             Case{"", "", ""},
             Case{"03-dolphin_SEA", "dolphin", "SEA"},
             Case{"03 - Dolphin _ Sea", " Dolphin ", " Sea"},
         }) {
        SCOPED_TRACE("picture name '" + c.picture + "'");
        EXPECT_EQ(Utility::GetOnlyAnimalNameFromPattern(c.picture), c.animal);
        EXPECT_EQ(Utility::RemoveFromAnimalName(c.picture), c.animal);
        EXPECT_EQ(Utility::GetBackgroundFromAnimalName(c.picture), c.background);
    }
}

TEST(UtilityNaming, CapitalizeFirstLetterTouchesOnlyTheFirstCharacter) {
    EXPECT_EQ(Utility::CapitalizeFirstLetter("dolphin"), "Dolphin");
    EXPECT_EQ(Utility::CapitalizeFirstLetter("sea turtle"), "Sea turtle");
    // The letters after the first are not lowered. Below, a leading digit has no capital form and
    // stays, and an empty text comes back empty.
    EXPECT_EQ(Utility::CapitalizeFirstLetter("dOLPHIN"), "DOLPHIN");
    EXPECT_EQ(Utility::CapitalizeFirstLetter("Lion"), "Lion");
    EXPECT_EQ(Utility::CapitalizeFirstLetter("3d"), "3d");
    EXPECT_EQ(Utility::CapitalizeFirstLetter("x"), "X");
    EXPECT_EQ(Utility::CapitalizeFirstLetter(""), "");
}

TEST(UtilityNaming, DisplayNameTableHasEveryAnimalOnceInCatalogueOrder) {
    const auto& keys = Utility::NamesEnToEnKeys();
    const auto& names = Utility::NamesEnToEn();
    // Ends the test on a wrong size, since the indexed reads below need the entries.
    ASSERT_EQ(keys.size(), 93u);
    EXPECT_EQ(names.size(), 93u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 93u) << "a key repeats";
    EXPECT_EQ(keys.front(), "Fish");
    EXPECT_EQ(keys[1], "FishSea");
    EXPECT_EQ(keys[34], "Dolphin");
    EXPECT_EQ(keys.back(), "Seal");
    // With both sizes at 93 and no key repeated, finding each listed key in the map means that the
    // two hold the same names.
    for (const std::string& key : keys) EXPECT_EQ(names.count(key), 1u) << key;
}

TEST(UtilityNaming, DisplayNamesAreTheResourceNamesExceptNine) {
    const std::map<std::string, std::string> special = {
        {"FishSea", "Fish"},       {"DogFarm", "Dog"},          {"CatFarm", "Cat"},
        {"Chicken", "Hen"},        {"Rhino", "Rhinoceros"},     {"Hippopotamus", "Hippo"},
        {"Seahorse", "Sea Horse"}, {"TurtleSea", "Sea turtle"}, {"Worm", "Caterpillar"},
    };
    for (const std::string& key : Utility::NamesEnToEnKeys()) {
        auto found = special.find(key);
        // The other 84 names must equal their key. Display names are not unique: "Fish" and
        // "FishSea" both give "Fish", so a name cannot be turned back into its key.
        EXPECT_EQ(Utility::GetEnglishAnimalName(key), found == special.end() ? key : found->second)
            << key;
    }
}

TEST(UtilityNaming, UnknownResourceNamesHaveNoDisplayName) {
    // The match is exact: a small first letter or a trailing blank misses, and "Sea Horse" is a
    // display name whose key is "Seahorse".
    for (const char* name : {"", "Unicorn", "dolphin", "Dolphin ", "Sea Horse", "03-Dolphin_Sea"})
        EXPECT_EQ(Utility::GetEnglishAnimalName(name), "") << "'" << name << "'";
}

TEST(UtilityNaming, NumbersToLettersCoversOneToTwentySix) {
    const auto& letters = Utility::NumbersToLetters();
    ASSERT_EQ(letters.size(), 26u);
    EXPECT_EQ(letters.at(1), "A");
    EXPECT_EQ(letters.at(13), "M");
    EXPECT_EQ(letters.at(26), "Z");
    EXPECT_EQ(letters.count(0), 0u);
    EXPECT_EQ(letters.count(27), 0u);
}

}  // namespace
