// The choices the feed and benefit games share, without a scene: the three
// options a stage offers (the benefit game's and the feed game's draw) and
// what a sequence of trigger contacts makes of a drop.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "games/OptionDrop.h"
#include "platform/Random.h"

namespace {

TEST(OptionDropTest, OptionsAreTheRightOneAndTwoDifferentWrongOnes) {
    struct Case {
        int wrong;          // wrong pictures the stage has
        std::size_t shown;  // options on screen
    };
    for (const Case& c : {Case{4, 3}, Case{3, 3}, Case{2, 3}, Case{1, 2}, Case{0, 1}}) {
        std::array<int, 3> rightAt{};
        std::set<int> wrongSeen;
        for (std::uint32_t seed = 1; seed <= 600; ++seed) {
            rt::Random random(seed);
            const std::vector<int> options = ChooseOptions(c.wrong, random);
            ASSERT_EQ(options.size(), c.shown) << c.wrong;
            EXPECT_EQ(std::count(options.begin(), options.end(), 0), 1) << c.wrong;
            EXPECT_EQ(std::set<int>(options.begin(), options.end()).size(), options.size());
            for (int option : options) {
                EXPECT_GE(option, 0);
                EXPECT_LE(option, c.wrong);
                if (option > 0) wrongSeen.insert(option);
            }
            ++rightAt[std::size_t(std::find(options.begin(), options.end(), 0) - options.begin())];
        }
        // Every wrong picture shows now and then, the right one in every place.
        EXPECT_EQ(int(wrongSeen.size()), c.wrong);
        for (std::size_t place = 0; place < c.shown; ++place) {
            EXPECT_GT(rightAt[place], 600 / int(c.shown) - 60) << c.wrong << " place " << place;
            EXPECT_LT(rightAt[place], 600 / int(c.shown) + 60) << c.wrong << " place " << place;
        }
    }
}

TEST(OptionDropTest, WhatADropMeans) {
    using Drop = OptionDrop::Drop;
    // One contact: "+T" the option met the target, "-T" it left it; "+O",
    // "-O" another area (a neighbour, one gliding past).
    struct Case {
        const char* name;
        bool right;
        std::vector<std::string> contacts;
        Drop drop;
    };
    for (const Case& c : {
             Case{"the right one on the target", true, {"+T"}, Drop::Won},
             Case{"a wrong one on the target", false, {"+T"}, Drop::Refused},
             Case{"the right one beside it", true, {}, Drop::Returned},
             Case{
                 "the right one over the target and off again", true, {"+T", "-T"}, Drop::Returned},
             Case{"a wrong one over the target and off again", false, {"+T", "-T"}, Drop::Returned},
             Case{"on the target, a neighbour met and left", true, {"+T", "+O", "-O"}, Drop::Won},
             Case{"a neighbour left before reaching the target",
                  false,
                  {"+O", "-O", "+T"},
                  Drop::Refused},
         }) {
        OptionDrop drop;
        for (const std::string& contact : c.contacts) {
            const bool target = contact[1] == 'T';
            if (contact[0] == '+')
                drop.Enter(target, c.right);
            else
                drop.Leave(target);
        }
        EXPECT_EQ(drop.EndDrag(true), c.drop) << c.name;
        // While the options take no drags, every drop is ignored.
        EXPECT_EQ(drop.EndDrag(false), Drop::Ignored) << c.name;
    }
}

}  // namespace
