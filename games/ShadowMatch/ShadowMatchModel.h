#pragma once
// The decisions of the shadow match game, apart from any scene: which
// objects are the draggable animals, which shadow an animal matches, what a
// drop means and when a stage is won.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

// Whether the object named `name` is one of a stage's draggable animals
// (its name starts with "Object").
bool IsShadowItem(std::string_view name);
// Whether two objects carry the same number: the first runs of digits of
// their names are equal ("Object3" and "Shadow3"; two names without digits
// match as well).
bool SameNumber(std::string_view a, std::string_view b);
// How many of a stage's children are draggable animals.
int CountShadowItems(const std::vector<std::string>& childNames);

// One draggable animal: where it may go and what its drop means.
class ShadowItem {
  public:
    enum class Drop { Ignored, Placed, Missed };

    // Its trigger area met `otherName`'s, at `otherPosition`: a match when
    // the numbers agree, which remembers where that object lies. True then.
    bool Enter(std::string_view ownName, std::string_view otherName, rt::Vector2 otherPosition);
    // Its trigger area left `otherName`'s: no match any more when that was
    // its shadow. Leaving anything else (a neighbouring animal, another
    // shadow) keeps the match, so a drop on the shadow counts whatever the
    // finger passed over on the way.
    void Leave(std::string_view ownName, std::string_view otherName);
    // The drag ended: placed on its own shadow (and no longer draggable),
    // missed, or ignored once placed.
    Drop EndDrag();

    bool isDraggable = true;
    bool isMatch = false;
    rt::Vector2 TargetPos;  // the matching shadow's position while over it
};

// A stage's placed animals.
class ShadowStage {
  public:
    explicit ShadowStage(int items = 0) : objectAmount(items) {}
    // One more animal placed; true when it was the stage's last.
    bool Place() { return ++Counter == objectAmount; }

    int objectAmount;
    int Counter = 0;
};
