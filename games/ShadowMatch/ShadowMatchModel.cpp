/*
 * Matches animals to shadows by the digits in their names and keeps the state of a drag. Enter()
 * and Leave() maintain isMatch and TargetPos together, and EndDrag() turns them into a verdict.
 */
#include "games/ShadowMatch/ShadowMatchModel.h"

#include <algorithm>

#include "games/GameFlow.h"

bool IsShadowItem(std::string_view name) {
    // A name shorter than six characters is compared whole, so it simply fails the test.
    return name.substr(0, 6) == "Object";
}

bool SameNumber(std::string_view a, std::string_view b) {
    return FirstDigitRun(a) == FirstDigitRun(b);
}

int CountShadowItems(const std::vector<std::string>& childNames) {
    return int(std::count_if(childNames.begin(), childNames.end(),
                             [](const std::string& name) { return IsShadowItem(name); }));
}

bool ShadowItem::Enter(std::string_view ownName, std::string_view otherName,
                       rt::Vector2 otherPosition) {
    if (!SameNumber(ownName, otherName)) return false;
    isMatch = true;
    TargetPos = otherPosition;
    return true;
}

void ShadowItem::Leave(std::string_view ownName, std::string_view otherName) {
    if (!SameNumber(ownName, otherName)) return;
    isMatch = false;
    TargetPos = {};
}

ShadowItem::Drop ShadowItem::EndDrag() {
    // Tested before the match, because a placed animal can still have isMatch set.
    if (!isDraggable) return Drop::Ignored;
    if (!isMatch) return Drop::Missed;
    isDraggable = false;
    return Drop::Placed;
}
