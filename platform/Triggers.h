#pragma once
// 2D trigger areas: boxes on objects that report when they start and stop
// overlapping as objects move, and a point-overlap test with a layer mask.

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace rt {

class TriggerArea : public Component {
public:
    // Placeholder until the trigger world lands.
};

class TriggerWorld {
public:
    // Frame loop: compares overlaps with the last frame and reports changes.
    void Step() {}
};

}  // namespace rt
