#include <gtest/gtest.h>

#include <cstdint>

#include "platform/Input.h"

namespace rt {
namespace {

// Fingers take the lowest free pointer id as they go down, keep it while
// they move and give it back when they lift, so the first finger down is
// always pointer 0, the primary one. Both backends number touches this way.
TEST(TouchIdsTest, AFingerTakesTheLowestFreeId) {
    struct Step {
        std::int64_t finger;
        enum { Down, Move, Up } action;
        int id;
    };
    const Step steps[] = {
        {901, Step::Down, 0}, {77, Step::Down, 1}, {901, Step::Move, 0},  {901, Step::Up, 0},
        {5, Step::Down, 0},   {77, Step::Move, 1}, {12, Step::Down, 2},   {77, Step::Up, 1},
        {12, Step::Move, 2},  {40, Step::Down, 1}, {999, Step::Move, -1}, {999, Step::Up, -1},
    };
    TouchIds ids;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "finger " << step.finger);
        const int id = ids.Of(step.finger, step.action == Step::Down);
        EXPECT_EQ(id, step.id);
        if (step.action == Step::Up) ids.Release(id);
    }
}

}  // namespace
}  // namespace rt
