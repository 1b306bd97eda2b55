#pragma once
// The decisions of the feed-the-animal game, apart from any scene: which
// animal a stage feeds, what is said on which stage, and which name an
// animal's picture gives. The three foods come from ChooseOptions
// (games/OptionDrop.h), the drops from OptionDrop.

#include <map>
#include <string>
#include <string_view>

namespace rt {
class Random;
}  // namespace rt

// The record (a child index of the game's "AnimalFoods") a stage feeds: one
// of `records` not in `chosen` (those used earlier in this game), each as
// likely; -1 when every record was used.
int ChooseFeedRecord(int records, const std::map<int, std::string>& chosen, rt::Random& random);

// Whether a won stage earns spoken praise: on even stages.
bool FeedPraiseOn(int stage);
// Whether the animal says it is hungry after its name: on every fourth stage.
bool FeedHungryOn(int stage);
// The animal's key in the name table: its picture's name up to the first
// space ("DogFarm hungry" gives "DogFarm").
std::string FeedAnimalKey(std::string_view pictureName);
