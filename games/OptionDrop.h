#pragma once
// The decisions the feed and benefit games share, apart from any scene: which
// three options a stage offers, and what dropping one on the target means.

#include <vector>

namespace rt {
class Random;
}  // namespace rt

// The options of a stage, as indices into its pictures: 0 the right one,
// 1 to `wrongCount` the wrong ones. Three different wrong ones are drawn in
// turn without putting back, then the right one takes the place of one of
// them at random, so the right one and two wrong ones show, the right one
// anywhere. With fewer than three wrong ones, all of them show and the
// right one goes in at a random place among them.
std::vector<int> ChooseOptions(int wrongCount, rt::Random& random);

// One option being dragged: whether it lies over the target, and whether it
// is the right one there.
class OptionDrop {
  public:
    enum class Drop {
        Ignored,   // the options take no drags now
        Won,       // the right option on the target
        Refused,   // a wrong option on the target
        Returned,  // dropped beside the target
    };

    // Its trigger area met another's: `isTarget` when that was the target,
    // `isRight` when the option shows the right picture.
    void Enter(bool isTarget, bool isRight);
    // Its trigger area left another's: off the target when it was the
    // target. Leaving anything else (a neighbouring option, one gliding back
    // past it) keeps it over the target.
    void Leave(bool isTarget);
    Drop EndDrag(bool draggable) const;

    bool isMatch = false;  // over the target, and the right one
    bool inTargetArea = false;
};
