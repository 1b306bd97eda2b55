// The find game's choices and answers, without a scene: which animals a stage
// shows and asks over a whole game, and what taps mean.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "games/FindAnimal/FindAnimalModel.h"
#include "platform/Random.h"
#include "platform/Resources.h"

namespace {

// Pictures by key: `count[key]` pictures named key + "_" + index (2 when
// not listed); the keys asked for are counted in `looked`.
struct FakePictures {
    std::map<std::string, int> count;
    std::map<std::string, int> looked;
    // The returned function keeps a pointer to this object, so the FakePictures must outlive each
    // use of it. `looked` adds up over all the calls, so a test that checks how often a key was
    // asked for needs an object of its own.
    AnimalPictures source() {
        return [this](const std::string& key) {
            ++looked[key];
            auto found = count.find(key);
            // find() rather than count[key]: indexing would insert a 0 for an unlisted key, and
            // the second lookup would then find no pictures instead of two.
            const int n = found == count.end() ? 2 : found->second;
            std::vector<rt::Asset<rt::Picture>> pictures;
            for (int i = 0; i < n; ++i) {
                auto picture = std::make_shared<rt::Picture>();
                picture->name = key + "_" + std::to_string(i);
                pictures.push_back(picture);
            }
            return pictures;
        };
    }
};

const std::vector<std::string>& Keys() {
    return Utility::NamesEnToEnKeys();
}

// Plays `stages` stages as the game does: each asked key joins the history.
// Checks what must hold on every screen and returns the history.
std::vector<std::string> Play(int stages, FakePictures& pictures, std::uint32_t seed,
                              std::vector<FindChoice>* choices = nullptr) {
    rt::Random random(seed);
    std::vector<std::string> history;
    for (int stage = 1; stage <= stages; ++stage) {
        FindChoice choice = ChooseFindAnswers(Keys(), history, pictures.source(), random);
        // Made anew for each stage, so an animal may come back on a later screen but not twice on
        // the same one.
        std::set<std::string> onScreen;
        for (const FindAnswer& answer : choice.answers) {
            EXPECT_TRUE(onScreen.insert(answer.key).second)
                << "twice on one screen: " << answer.key;
            // `position` is the animal's index in Keys(), not its place among the buttons.
            EXPECT_EQ(Keys()[std::size_t(answer.position)], answer.key);
            EXPECT_NE(answer.picture, nullptr);
        }
        // With nothing to ask the game stops early and the history is shorter than `stages`.
        // Callers therefore assert its size before they index into it.
        if (choice.answers.empty()) return history;
        EXPECT_GE(choice.asked, 0);
        EXPECT_LT(choice.asked, int(choice.answers.size()));
        // `asked` is an index into this choice's answers, so it has to be turned into a key before
        // it can join the history.
        history.push_back(choice.answers[std::size_t(choice.asked)].key);
        if (choices) choices->push_back(choice);
    }
    return history;
}

TEST(FindAnimalModelTest, TenStagesAskTenAnimalsAndNeverShowOneAskedBefore) {
    FakePictures pictures;
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
        std::vector<FindChoice> choices;
        std::vector<std::string> history = Play(10, pictures, seed, &choices);
        ASSERT_EQ(history.size(), 10u);
        // A set drops duplicates, so ten entries mean that ten different animals were asked.
        EXPECT_EQ(std::set<std::string>(history.begin(), history.end()).size(), 10u) << seed;
        for (std::size_t stage = 0; stage < choices.size(); ++stage) {
            EXPECT_EQ(choices[stage].answers.size(), 4u);
            EXPECT_FALSE(choices[stage].reusedAsked);
            // Only the stages before this one count: the animal asked on this stage must be among
            // its own answers. For the third screen (stage 2), history[0] and history[1] must be
            // absent.
            for (const FindAnswer& answer : choices[stage].answers)
                for (std::size_t earlier = 0; earlier < stage; ++earlier)
                    EXPECT_NE(answer.key, history[earlier])
                        << "stage " << stage + 1 << " seed " << seed;
        }
    }
}

TEST(FindAnimalModelTest, AnimalsWithoutPicturesAreLeftOutAndOnlyTheFirstTwoPicturesAreUsed) {
    FakePictures pictures;
    // Every fourth animal has no pictures; the others one, two or three.
    for (std::size_t i = 0; i < Keys().size(); ++i) pictures.count[Keys()[i]] = int(i % 4);
    // Picture names gathered over 30 games of ten stages. The last check needs "Dog" at an index
    // in Keys() that leaves 2 or 3 when divided by 4; otherwise it has at most one picture here
    // and Dog_1 cannot turn up. Reordering the animals can therefore break this test.
    std::set<std::string> shown;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        std::vector<FindChoice> choices;
        Play(10, pictures, seed, &choices);
        for (const FindChoice& choice : choices)
            for (const FindAnswer& answer : choice.answers) {
                const int count = pictures.count[answer.key];
                EXPECT_GT(count, 0) << answer.key;
                // An animal with three pictures also has a "_2", which fails here if it is ever
                // chosen. "_1" is accepted only where a second picture exists.
                EXPECT_TRUE(answer.picture->name == answer.key + "_0" ||
                            (count > 1 && answer.picture->name == answer.key + "_1"))
                    << answer.picture->name;
                shown.insert(answer.picture->name);
            }
    }
    // Both of the first two pictures of a many-picture animal turn up.
    EXPECT_TRUE(shown.count("Dog_0") && shown.count("Dog_1"));
}

TEST(FindAnimalModelTest, TheSameSeedMakesTheSameGame) {
    FakePictures pictures;
    // Lists the pictures of a whole game in screen order, so equal lists mean the same animals, in
    // the same places, with the same pictures.
    auto names = [&](std::uint32_t seed) {
        std::vector<FindChoice> choices;
        Play(10, pictures, seed, &choices);
        std::vector<std::string> out;
        for (const FindChoice& c : choices)
            for (const FindAnswer& a : c.answers) out.push_back(a.picture->name);
        return out;
    };
    EXPECT_EQ(names(5), names(5));
    EXPECT_NE(names(5), names(6));
}

TEST(FindAnimalModelTest, AGameFarLongerThanTheAnimalsThereAreEnds) {
    FakePictures pictures;
    std::vector<FindChoice> choices;
    std::vector<std::string> history = Play(250, pictures, 3, &choices);
    ASSERT_EQ(history.size(), 250u);
    // The 250 stages asserted above must exceed this number, or the iterator range below would run
    // past the end of the history.
    const std::size_t animals = Keys().size();
    // Every animal is asked once before any is asked again.
    EXPECT_EQ(std::set<std::string>(history.begin(), history.begin() + animals).size(), animals);
    for (std::size_t stage = 0; stage < choices.size(); ++stage) {
        const FindChoice& choice = choices[stage];
        EXPECT_EQ(choice.answers.size(), 4u) << "stage " << stage + 1;
        // Fewer than four fresh animals are left from stage 91 on.
        EXPECT_EQ(choice.reusedAsked, stage + 4 > animals) << "stage " << stage + 1;
        // Limited to the first round: once each animal has been asked, a repeat is unavoidable.
        if (stage < animals) {
            const std::set<std::string> before(history.begin(), history.begin() + long(stage));
            EXPECT_FALSE(before.count(history[stage])) << "asked again at stage " << stage + 1;
        }
    }
}

TEST(FindAnimalModelTest, FreshAnimalsAreShuffledAmongAnswersAskedBefore) {
    FakePictures pictures;
    // Two animals not asked yet remain: they are the ones asked, but not
    // always on the first buttons.
    std::vector<std::string> history(Keys().begin() + 2, Keys().end());
    // The button indexes on which the asked animal was found over 40 seeds; all of 0 to 3 must
    // occur.
    std::set<int> askedPlaces;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        rt::Random random(seed);
        FindChoice choice = ChooseFindAnswers(Keys(), history, pictures.source(), random);
        ASSERT_EQ(choice.answers.size(), 4u);
        // Two fresh animals cannot fill four buttons, so two that were asked before have to join
        // them.
        EXPECT_TRUE(choice.reusedAsked);
        const std::string& asked = choice.answers[std::size_t(choice.asked)].key;
        EXPECT_TRUE(asked == Keys()[0] || asked == Keys()[1]) << asked;
        askedPlaces.insert(choice.asked);
    }
    EXPECT_EQ(askedPlaces.size(), 4u);
}

TEST(FindAnimalModelTest, FewerAnimalsWithPicturesThanButtons) {
    struct Case {
        int withPictures;
        std::size_t answers;
    };
    for (const Case& c : {Case{3, 3}, Case{1, 1}, Case{0, 0}}) {
        FakePictures pictures;
        // Only the first `withPictures` animals get a picture. The history passed below is empty,
        // so a short screen can only come from missing pictures.
        for (std::size_t i = 0; i < Keys().size(); ++i)
            pictures.count[Keys()[i]] = int(i) < c.withPictures ? 1 : 0;
        rt::Random random(1);
        FindChoice choice = ChooseFindAnswers(Keys(), {}, pictures.source(), random);
        EXPECT_EQ(choice.answers.size(), c.answers) << c.withPictures;
        if (c.answers == 0) {
            EXPECT_EQ(choice.asked, -1);
        }
        // Each animal's folder is looked at once at most.
        for (auto& [key, times] : pictures.looked) EXPECT_EQ(times, 1) << key;
    }
}

TEST(FindAnimalModelTest, TapsOnTheAnswers) {
    using Tap = FindAnimalStage::Tap;
    // Taps and outcomes go in pairs: outcomes[i] is what taps[i] must return.
    struct Case {
        const char* name;
        std::vector<std::string> taps;
        std::vector<Tap> outcomes;
        bool praise;
    };
    // "Dog" and "DogFarm" are both written "Dog": only the asked key counts.
    for (const Case& c : {
             Case{"right at once", {"DogFarm"}, {Tap::Right}, true},
             Case{"wrong then right", {"Dog", "DogFarm"}, {Tap::Wrong, Tap::Right}, false},
             Case{"two wrong then right",
                  {"Cat", "Dog", "DogFarm"},
                  {Tap::Wrong, Tap::Wrong, Tap::Right},
                  false},
             Case{"taps after the right one",
                  {"DogFarm", "Dog", "DogFarm"},
                  {Tap::Right, Tap::Ignored, Tap::Ignored},
                  true},
         }) {
        // A new stage for each case, because a stage remembers wrong taps and whether it has been
        // answered.
        FindAnimalStage stage("DogFarm");
        std::vector<Tap> outcomes;
        for (const std::string& tap : c.taps) outcomes.push_back(stage.Answer(tap));
        EXPECT_EQ(outcomes, c.outcomes) << c.name;
        // Asked after all the taps: one wrong tap before the right one loses the praise, while
        // taps ignored after it change nothing.
        EXPECT_EQ(stage.EarnsPraise(), c.praise) << c.name;
    }
}

}  // namespace
