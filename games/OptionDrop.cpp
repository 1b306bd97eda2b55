/*
 * Draws the pictures a stage offers and tracks a dragged option through Enter and Leave, whose two
 * flags EndDrag turns into an outcome.
 */
#include "games/OptionDrop.h"

#include "platform/Random.h"

std::vector<int> ChooseOptions(int wrongCount, rt::Random& random) {
    constexpr int kShown = 3;
    std::vector<int> left;
    for (int i = 1; i <= wrongCount; ++i) left.push_back(i);
    std::vector<int> shown;
    while (int(shown.size()) < kShown && !left.empty()) {
        const int at = random.Range(0, int(left.size()));
        shown.push_back(left[std::size_t(at)]);
        left.erase(left.begin() + at);
    }
    // With 5 wrong ones, draws of 4, 1, 5 and a place of 1 give 4, 0, 5.
    if (int(shown.size()) == kShown)
        shown[std::size_t(random.Range(0, kShown))] = 0;
    else
        shown.insert(shown.begin() + random.Range(0, int(shown.size()) + 1), 0);
    return shown;
}

void OptionDrop::Enter(bool isTarget, bool isRight) {
    if (!isTarget) return;
    inTargetArea = true;
    if (isRight) isMatch = true;
}

void OptionDrop::Leave(bool isTarget) {
    if (!isTarget) return;
    isMatch = false;
    inTargetArea = false;
}

OptionDrop::Drop OptionDrop::EndDrag(bool draggable) const {
    if (!draggable) return Drop::Ignored;
    // Tested first because a match also sets inTargetArea, which alone would read as Refused.
    if (isMatch) return Drop::Won;
    return inTargetArea ? Drop::Refused : Drop::Returned;
}
