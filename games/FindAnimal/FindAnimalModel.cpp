/*
 * Chooses a stage's answers and judges the taps on them, without touching a scene.
 * ChooseFindAnswers splits the name table by whether an animal was asked before, draws from the
 * fresh part first and picks the asked answer last. FindAnimalStage then holds the right key and
 * the tap flags for that stage.
 */
#include "games/FindAnimal/FindAnimalModel.h"

#include <set>
#include <utility>

#include "platform/Random.h"

FindChoice ChooseFindAnswers(const std::vector<std::string>& keys,
                             const std::vector<std::string>& asked, const AnimalPictures& pictures,
                             rt::Random& random, int count) {
    const std::set<std::string> before(asked.begin(), asked.end());
    // Positions not on screen yet, split by whether they were asked before.
    std::vector<int> fresh, reused;
    for (int p = 0; p < int(keys.size()); ++p)
        (before.count(keys[std::size_t(p)]) ? reused : fresh).push_back(p);

    FindChoice choice;
    // Draws from `pool` until an animal with a picture turns up; every
    // position drawn leaves the pool, so this ends.
    auto take = [&](std::vector<int>& pool) {
        while (!pool.empty()) {
            const std::size_t at = std::size_t(random.Range(0, int(pool.size())));
            const int position = pool[at];
            pool.erase(pool.begin() + std::ptrdiff_t(at));
            const std::string& key = keys[std::size_t(position)];
            std::vector<rt::Asset<rt::Picture>> found = pictures(key);
            if (found.empty()) continue;
            // Only the first two pictures take part: with five, the index drawn is 0 or 1.
            const std::size_t which = found.size() == 1 ? 0 : std::size_t(random.Range(0, 2));
            choice.answers.push_back({position, key, found[which]});
            return true;
        }
        return false;
    };
    while (int(choice.answers.size()) < count) {
        if (take(fresh)) continue;
        // Set before the reused pool is tried, so it is also true when that pool yields nothing.
        choice.reusedAsked = true;
        if (!take(reused)) break;
    }
    if (choice.answers.empty()) return choice;

    // Stays empty when the answers are all fresh or all asked before; then any of them may be
    // asked. With two fresh among four, it holds just their two places.
    std::vector<int> unasked;
    if (choice.reusedAsked) {
        // The fresh answers came first: shuffle, so their places tell nothing.
        for (std::size_t i = choice.answers.size() - 1; i > 0; --i)
            std::swap(choice.answers[i], choice.answers[std::size_t(random.Range(0, int(i) + 1))]);
        for (int i = 0; i < int(choice.answers.size()); ++i)
            if (!before.count(choice.answers[std::size_t(i)].key)) unasked.push_back(i);
    }
    if (unasked.empty()) {
        choice.asked = random.Range(0, int(choice.answers.size()));
    } else {
        choice.asked = unasked[std::size_t(random.Range(0, int(unasked.size())))];
    }
    return choice;
}

FindAnimalStage::Tap FindAnimalStage::Answer(const std::string& buttonName) {
    // After the win isAnyWrong can no longer change here, so EarnsPraise keeps its result.
    if (isCorrectAnswerIsClicked) return Tap::Ignored;
    if (buttonName == rightAnimalName_) {
        isCorrectAnswerIsClicked = true;
        return Tap::Right;
    }
    isAnyWrong = true;
    return Tap::Wrong;
}
