// The feed game's choices without a scene: what is said on which stage,
// which record a stage feeds, and the name an animal's picture gives.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "games/FeedAnimal/FeedAnimalModel.h"
#include "platform/Random.h"

namespace {

TEST(FeedAnimalModelTest, PraiseOnEvenStagesHungryWordsOnEveryFourth) {
    struct Case {
        int stage;
        bool praise, hungry;
    };
    for (const Case& c :
         {Case{1, false, false}, Case{2, true, false}, Case{3, false, false}, Case{4, true, true},
          Case{5, false, false}, Case{6, true, false}, Case{7, false, false}, Case{8, true, true},
          Case{9, false, false}, Case{10, true, false}}) {
        EXPECT_EQ(FeedPraiseOn(c.stage), c.praise) << c.stage;
        EXPECT_EQ(FeedHungryOn(c.stage), c.hungry) << c.stage;
    }
}

TEST(FeedAnimalModelTest, AGameFeedsEveryRecordOnceThenNoneIsLeft) {
    for (const int records : {10, 19, 1}) {
        rt::Random random(7);
        std::map<int, std::string> chosen;
        for (int stage = 0; stage < records; ++stage) {
            const int k = ChooseFeedRecord(records, chosen, random);
            ASSERT_GE(k, 0) << records;
            ASSERT_LT(k, records);
            EXPECT_FALSE(chosen.count(k)) << records << ": " << k << " twice";
            chosen[k] = "record";
        }
        EXPECT_EQ(ChooseFeedRecord(records, chosen, random), -1) << records;
    }
    std::map<int, std::string> none;
    rt::Random random(1);
    EXPECT_EQ(ChooseFeedRecord(0, none, random), -1);
    // The first stage of many games draws every record at some time.
    std::set<int> first;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        rt::Random draw(seed);
        first.insert(ChooseFeedRecord(19, none, draw));
    }
    EXPECT_EQ(first.size(), 19u);
}

TEST(FeedAnimalModelTest, TheAnimalIsThePictureNameUpToTheFirstSpace) {
    EXPECT_EQ(FeedAnimalKey("DogFarm hungry"), "DogFarm");
    EXPECT_EQ(FeedAnimalKey("Cow hungry and sad"), "Cow");
    EXPECT_EQ(FeedAnimalKey("Cat"), "Cat");
    EXPECT_EQ(FeedAnimalKey(" hungry"), "");
}

}  // namespace
