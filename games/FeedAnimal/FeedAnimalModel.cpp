/*
 * Makes the feed game's choices for a stage as free functions that keep no state between calls.
 */
#include "games/FeedAnimal/FeedAnimalModel.h"

#include <vector>

#include "platform/Random.h"

int ChooseFeedRecord(int records, const std::map<int, std::string>& chosen, rt::Random& random) {
    std::vector<int> left;
    for (int k = 0; k < records; ++k)
        if (!chosen.count(k)) left.push_back(k);
    if (left.empty()) return -1;
    return left[std::size_t(random.Range(0, int(left.size())))];
}

bool FeedPraiseOn(int stage) {
    return stage % 2 == 0;
}

bool FeedHungryOn(int stage) {
    return stage % 4 == 0;
}

std::string FeedAnimalKey(std::string_view pictureName) {
    // Without a space find gives npos, and substr then takes the whole name.
    return std::string(pictureName.substr(0, pictureName.find(' ')));
}
