/*
 * Checks that a component keeps separate flags for its two animations, and that the end of the
 * leaving one removes its object. The fixture looks up the registered type once, and the tests
 * fire its handlers by name, then read the flags or search the scene.
 */
#include <gtest/gtest.h>

#include "foundation/AnimatorUtility.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "support/TestRuntime.h"

namespace {

// Animation events reach the component through its registered handlers.
class AnimatorUtilityTest : public ::testing::Test {
  protected:
    AnimatorUtilityTest() {
        object = app.runtime().tree().CreateObject("Card");
        anim = object->AddComponent<AnimatorUtility>();
        type = app.runtime().registry().Find("AnimatorUtility");
    }
    // The lookup throws for a name that is not registered, so a renamed handler fails the test.
    void Fire(const std::string& handler) { type->handlers.at(handler)(*anim, {}); }

    TestRuntime app;
    rt::SceneObject* object = nullptr;
    AnimatorUtility* anim = nullptr;
    const rt::ComponentType* type = nullptr;
};

TEST_F(AnimatorUtilityTest, EitherAnimationCountsAsAnimating) {
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(anim->IsAnAnimState());
    Fire("StartAnim");
    EXPECT_TRUE(anim->IsPlayingAnim);
    EXPECT_TRUE(anim->IsAnAnimState());
    // The leave animation starts before the other stops, so one flag falls while the other still
    // holds.
    Fire("StartLeaveAnim");
    Fire("StopAnim");
    EXPECT_FALSE(anim->IsPlayingAnim);
    EXPECT_TRUE(anim->IsPlayingLeaveAnim);
    EXPECT_TRUE(anim->IsAnAnimState());
}

TEST_F(AnimatorUtilityTest, TheEndOfTheLeaveAnimationRemovesTheObject) {
    ASSERT_NE(type, nullptr);
    Fire("StartLeaveAnim");
    Fire("StopLeaveAnim");
    EXPECT_FALSE(anim->IsAnAnimState());
    EXPECT_EQ(app.Find("Card"), object) << "removed at the end of the frame, not at once";
    app.RunFrames(1);
    EXPECT_EQ(app.Find("Card"), nullptr);
}

}  // namespace
