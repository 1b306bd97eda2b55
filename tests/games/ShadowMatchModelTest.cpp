// The shadow match game's rules without a scene: which names match, what a
// sequence of trigger contacts makes of a drop, and when a stage is won.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameFlow.h"
#include "games/ShadowMatch/ShadowMatchModel.h"

namespace {

TEST(ShadowMatchModelTest, NamesMatchByTheirFirstRunOfDigits) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    for (const Case& c : {
             Case{"Object3", "Shadow3", true},
             Case{"Object3", "Shadow13", false},
             Case{"Object12", "Shadow1", false},
             Case{"Object12", "Shadow12 (big)", true},
             Case{"Object1", "Object2", false},
             Case{"Object03", "Shadow3", false},  // compared as text
             Case{"Obj2ect5", "Shadow2", true},   // the first run only
             Case{"Object", "Background", true},  // neither has digits
             Case{"Object4", "Background", false},
         })
        EXPECT_EQ(SameNumber(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(FirstDigitRun("Stage_10"), "10");
    EXPECT_EQ(FirstDigitRun("Stage_"), "");
}

TEST(ShadowMatchModelTest, OnlyObjectsAreTheAnimals) {
    EXPECT_EQ(CountShadowItems({"Shadow1", "Object1", "Shadow2", "Object2", "object3", "Obj",
                                "Object", "Objects9", "Background"}),
              4);
    EXPECT_EQ(CountShadowItems({}), 0);
}

TEST(ShadowMatchModelTest, WhatADropMeans) {
    using Drop = ShadowItem::Drop;
    // One contact: "+Name" its area met Name's, "-Name" it left it.
    struct Case {
        const char* name;
        std::vector<std::string> contacts;
        Drop drop;
    };
    const rt::Vector2 shadowAt{700, 300};
    for (const Case& c : {
             Case{"on its own shadow", {"+Shadow2"}, Drop::Placed},
             Case{"on another shadow", {"+Shadow3"}, Drop::Missed},
             Case{"on nothing", {}, Drop::Missed},
             Case{"over and off its shadow", {"+Shadow2", "-Shadow2"}, Drop::Missed},
             Case{"over another shadow, then its own",
                  {"+Shadow3", "+Shadow2", "-Shadow3"},
                  Drop::Placed},
             // Passing over a neighbour while on its shadow changes nothing.
             Case{"on its shadow past a neighbour",
                  {"+Object1", "+Shadow2", "-Object1"},
                  Drop::Placed},
             Case{"back onto its shadow", {"+Shadow2", "-Shadow2", "+Shadow2"}, Drop::Placed},
         }) {
        ShadowItem item;
        for (const std::string& contact : c.contacts) {
            const std::string other = contact.substr(1);
            if (contact[0] == '-')
                item.Leave("Object2", other);
            else
                item.Enter("Object2", other, other == "Shadow2" ? shadowAt : rt::Vector2{1, 1});
        }
        EXPECT_EQ(item.EndDrag(), c.drop) << c.name;
        EXPECT_EQ(item.isDraggable, c.drop != Drop::Placed) << c.name;
        if (c.drop == Drop::Placed) {
            EXPECT_EQ(item.TargetPos, shadowAt) << c.name;
            // Placed for the rest of the stage: later drops are ignored.
            item.Leave("Object2", "Shadow2");
            EXPECT_EQ(item.EndDrag(), Drop::Ignored) << c.name;
        }
    }
}

TEST(ShadowMatchModelTest, TheStageIsWonWithItsLastAnimal) {
    ShadowStage stage(3);
    EXPECT_FALSE(stage.Place());
    EXPECT_FALSE(stage.Place());
    EXPECT_TRUE(stage.Place());
    EXPECT_EQ(stage.Counter, 3);
}

}  // namespace
