// The search screen on its real layout over a small catalogue written by
// each test: the grid's order, the one button a shown name gets, the letter
// filter with its spoken names and pulses, the letter lock, the all-animals
// button and an animal button's way to its animal screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Category.h"
#include "foundation/PlayerPrefsData.h"
#include "foundation/Utility.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Trace.h"
#include "platform/ui/Text.h"
#include "search/Search.h"
#include "support/TestContent.h"
#include "support/TestRuntime.h"

namespace {

// The source tree's layouts (tests/data is two levels below it).
std::filesystem::path SourceScenes() {
    return std::filesystem::path(ANIMALS_TEST_DATA).parent_path().parent_path() / "content" /
           "Scenes";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr double kLetter = 0.3;

class SearchTest : public ::testing::Test {
  protected:
    TestRuntime app;

    // A catalogue across categories: a farm dog after the house dog, a sea
    // fish after the house fish (both shown as "Fish"), a hen and a
    // caterpillar under their shown names, and an animal with no shown name.
    void SetUp() override {
        Search::Animals.clear();
        Search::InAnimate = false;
        Utility::AnimalCategorySelectedMainMenu = Category::None;
        Utility::AnimalNameSelectedToView.clear();
        const std::string catalogue = "Images/Animals/Cartoons/Catalog/";
        for (const char* picture :
             {"PetHouse/01-Dog", "PetHouse/02-Cat", "PetHouse/03-Fish", "PetFarm/01-DogFarm",
              "PetFarm/02-Cow", "PetFarm/03-Chicken_Farm", "Wild/01-Lion_Savanna",
              "Wild/02-Unicorn", "Sea/01-Crab", "Sea/02-FishSea", "Insects/01-Worm_Garden"})
            app.WriteContent(catalogue + picture + ".png", TestPng());
        for (auto [name, seconds] : {std::pair{"Cat", 0.4},
                                     {"Cow", 0.5},
                                     {"Crab", 0.3},
                                     {"Dog", 0.4},
                                     {"Lion", 0.6},
                                     {"Chicken", 0.4}})
            app.WriteContent(std::string("Sounds/Human/AnimalNames/") + name + ".wav",
                             TestWav(seconds));
        for (int n = 1; n <= 26; ++n)
            app.WriteContent("Sounds/Search/" + std::string(1, char('A' + n - 1)) + ".wav",
                             TestWav(kLetter));
        app.WriteContent("Scenes/Search.json", ReadFile(SourceScenes() / "Search.json"));
        for (const char* name : {"MainMenu", "Animals"})
            app.WriteContent(std::string("Scenes/") + name + ".json", R"({"objects": []})");
        app.WriteContent(
            "Scenes/Build.json",
            R"({"scenes": ["Scenes/MainMenu.json", "Scenes/Search.json", "Scenes/Animals.json"]})");
    }
    void TearDown() override { Search::Animals.clear(); }

    rt::Runtime& runtime() { return app.runtime(); }
    long frame() { return runtime().time().frameCount(); }
    void Open() {
        runtime().Boot("Search");
        app.RunFor(0.5);
    }
    rt::SceneObject& Content() { return *app.Find("Viewport/Content"); }
    // The names of the buttons of the grid, in order, the hidden ones left out.
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const auto& child : Content().children())
            if (child->activeSelf()) names.push_back(child->name());
        return names;
    }
    void Tap(const std::string& path) {
        app.host().Press(app.Find(path)->ScreenRect().center());
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
    void TapLetter(int n) { Tap("Letter (" + std::to_string(n) + ")/Letter"); }
    // The clips started from frame `since` on, with the time each started at.
    std::vector<std::pair<std::string, double>> Heard(long since) {
        std::vector<std::pair<std::string, double>> heard;
        for (const rt::TraceEvent& e : runtime().trace().events())
            if (e.kind == "sound-start" && e.frame >= since)
                heard.push_back({e.data["clip"].get<std::string>(), e.time});
        return heard;
    }
    std::vector<std::string> Clips(long since) {
        std::vector<std::string> clips;
        for (const auto& [clip, time] : Heard(since)) clips.push_back(clip);
        return clips;
    }
};

TEST_F(SearchTest, EveryShownNameHasOneButtonSortedByIt) {
    Open();
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"02-Cat", "01-Worm_Garden", "02-Cow", "01-Crab", "01-Dog",
                                        "03-Fish", "03-Chicken_Farm", "01-Lion_Savanna"}));
    std::vector<std::string> labels;
    for (const auto& child : Content().children())
        labels.push_back(child->GetChild(0)->GetComponent<rt::Text>()->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"Cat", "Caterpillar", "Cow", "Crab", "Dog", "Fish",
                                                "Hen", "Lion"}));
    EXPECT_EQ(Search::Animals.at("03-Fish").category, Category::PetHouse);
    EXPECT_EQ(Search::Animals.at("01-Worm_Garden").category, Category::Insects);
    EXPECT_EQ(Search::Animals.count("01-DogFarm"), 0u);

    // A second visit finds the same animals and adds nothing.
    runtime().scenes().LoadSceneNow("Search");
    app.RunFor(0.5);
    EXPECT_EQ(Content().childCount(), 8);
    EXPECT_EQ(Search::Animals.size(), 8u);
}

TEST_F(SearchTest, InAnotherLanguageItsNamesSortByItsAlphabetAndFileUnderTheirPlainLetter) {
    const std::string catalogue = "Images/Animals/Cartoons/Catalog/";
    for (const char* picture : {"PetHouse/04-Turtle", "Insects/02-Snail", "Wild/03-Zebra"})
        app.WriteContent(catalogue + picture + ".png", TestPng());
    app.WriteContent("Languages/pl/Language.json", R"({"name": "Polski",
        "alphabet": ["a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "g", "h", "i", "j", "k", "l",
                     "ł", "m", "n", "ń", "o", "ó", "p", "q", "r", "s", "ś", "t", "u", "v", "w",
                     "x", "y", "z", "ź", "ż"],
        "names": {"Cat": "Kot", "Cow": "Krowa", "Crab": "Krab", "Dog": "Pies", "DogFarm": "Pies",
                  "Lion": "Lew", "Chicken": "Kura", "Fish": "Ryba", "FishSea": "Ryba",
                  "Worm": "Gąsienica", "Turtle": "Żółw", "Snail": "Ślimak", "Zebra": "Zebra"}})");
    app.WriteContent("Languages/pl/Sounds/Human/AnimalNames/Zebra.wav", TestWav(0.4));
    app.WriteContent("Languages/pl/Sounds/Human/AnimalNames/Turtle.wav", TestWav(0.4));
    app.WriteContent("Languages/pl/Sounds/Search/Z.wav", TestWav(kLetter));
    auto labels = [&] {
        std::vector<std::string> out;
        for (const auto& child : Content().children())
            out.push_back(child->GetChild(0)->GetComponent<rt::Text>()->text());
        return out;
    };
    // A visit in English first: the animals it kept take the Polish names.
    Open();
    EXPECT_EQ(labels().front(), "Cat");
    PlayerPrefsData(runtime().settings()).SetLanguage("pl");
    runtime().scenes().LoadSceneNow("Search");
    app.RunFor(0.5);
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"Gąsienica", "Kot", "Krab", "Krowa", "Kura", "Lew", "Pies",
                                        "Ryba", "Ślimak", "Zebra", "Żółw"}));
    // Ż and Ś are under Z and S; their names are heard in Polish where the
    // language has the clip, in English otherwise (none for the snail).
    const long from = frame() + 1;
    TapLetter(26);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"03-Zebra", "04-Turtle"}));
    app.RunFor(4);
    EXPECT_EQ(Clips(from), (std::vector<std::string>{"Z", "Zebra", "Turtle"}));
    std::vector<std::string> paths;
    for (const rt::TraceEvent& e : runtime().trace().events())
        if (e.kind == "sound-start" && e.frame >= from) paths.push_back(e.data["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Languages/pl/Sounds/Search/Z",
                                               "Languages/pl/Sounds/Human/AnimalNames/Zebra",
                                               "Languages/pl/Sounds/Human/AnimalNames/Turtle"}));
    TapLetter(19);
    EXPECT_EQ(Shown(), std::vector<std::string>{"02-Snail"});
    app.RunFor(1.1);
    TapLetter(11);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"02-Cat", "01-Crab", "02-Cow", "03-Chicken_Farm"}));
}

TEST_F(SearchTest, ALetterSpeaksKeepsItsAnimalsAndSpeaksTheirNamesWhileEachPulses) {
    Open();
    const long from = frame() + 1;
    TapLetter(3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"02-Cat", "01-Worm_Garden", "02-Cow", "01-Crab"}));
    // C at once; the names from 1.3 s on, 0.7 s between the end of one and the
    // next; the caterpillar has no spoken name and is passed over.
    float largest[3] = {1, 1, 1};
    const char* pulsing[] = {"Viewport/Content/02-Cat", "Viewport/Content/02-Cow",
                             "Viewport/Content/01-Crab"};
    for (int i = 0; i < 150; ++i) {
        app.RunFrames(1);
        for (int b = 0; b < 3; ++b)
            largest[b] = std::max(largest[b], app.Find(pulsing[b])->localScale.x);
        EXPECT_EQ(app.Find("Viewport/Content/01-Worm_Garden")->localScale.x, 1);
    }
    const auto heard = Heard(from);
    ASSERT_EQ(Clips(from), (std::vector<std::string>{"C", "Cat", "Cow", "Crab"}));
    const double tap = heard[0].second;
    EXPECT_NEAR(heard[1].second - tap, 1.3, 0.04);
    EXPECT_NEAR(heard[2].second - heard[1].second, 0.4 + 0.7, 0.07);
    EXPECT_NEAR(heard[3].second - heard[2].second, 0.5 + 0.7, 0.07);
    for (int b = 0; b < 3; ++b) EXPECT_GT(largest[b], 1.05f) << pulsing[b];
    for (const char* name : pulsing) EXPECT_EQ(app.Find(name)->localScale.x, 1) << name;
}

TEST_F(SearchTest, ShownNamesDecideTheLetterAndALetterWithoutAnimalsHidesAll) {
    struct Case {
        int letter;
        std::vector<std::string> shown;
    };
    Open();
    for (const Case& c : {Case{8, {"03-Chicken_Farm"}}, Case{6, {"03-Fish"}}, Case{4, {"01-Dog"}},
                          Case{26, {}}, Case{23, {}}}) {
        SCOPED_TRACE(c.letter);
        const long from = frame() + 1;
        TapLetter(c.letter);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Clips(from), std::vector<std::string>{std::string(1, char('A' + c.letter - 1))});
        app.RunFor(1.1);
    }
}

TEST_F(SearchTest, LettersWaitASecondAfterATapAndTheNextOneEndsTheNames) {
    Open();
    long from = frame() + 1;
    TapLetter(3);
    app.RunFor(0.5);
    TapLetter(4);  // within the second: ignored
    EXPECT_EQ(Shown().size(), 4u);
    Tap("ButtonAllAnimals");  // locked as well
    EXPECT_EQ(Shown().size(), 4u);
    app.RunFor(1.0);  // the first name, Cat, is heard
    ASSERT_EQ(Clips(from), (std::vector<std::string>{"C", "Cat"}));
    from = frame() + 1;
    TapLetter(12);
    EXPECT_EQ(Shown(), std::vector<std::string>{"01-Lion_Savanna"});
    app.RunFor(4);
    EXPECT_EQ(Clips(from), (std::vector<std::string>{"L", "Lion"}));

    // A lock left by a visit that ended within its second is not carried over.
    TapLetter(3);
    ASSERT_TRUE(Search::InAnimate);
    runtime().scenes().LoadSceneNow("Search");
    app.RunFor(0.5);
    from = frame() + 1;
    TapLetter(4);
    EXPECT_EQ(Clips(from), std::vector<std::string>{"D"});
}

TEST_F(SearchTest, AllAnimalsShowsEveryButtonAgainAtTheTopAndLetsTheNameEnd) {
    Open();
    const long from = frame() + 1;
    Tap("ButtonAllAnimals");  // everything shows already: nothing happens
    EXPECT_EQ(Clips(from), std::vector<std::string>{});
    TapLetter(3);
    app.RunFor(1.4);  // Cat is being spoken
    Tap("ButtonAllAnimals");
    EXPECT_EQ(Shown().size(), 8u);
    app.RunFrames(1);
    // The grid hangs from the top of the view.
    const rt::Rect view = app.Find("Scroll View")->ScreenRect(), grid = Content().ScreenRect();
    EXPECT_FLOAT_EQ(grid.y + grid.height, view.y + view.height);
    app.RunFor(3);
    // Cat was heard to its end; no name followed.
    EXPECT_EQ(Clips(from), (std::vector<std::string>{"C", "Cat"}));
    bool stopped = false;
    for (const rt::TraceEvent& e : runtime().trace().events())
        stopped = stopped || (e.kind == "sound-stop" && e.frame >= from &&
                              e.data["clip"].get<std::string>() == "Cat");
    EXPECT_FALSE(stopped);
}

TEST_F(SearchTest, AnAnimalButtonOpensItsAnimalInItsCategoryThroughTheLoadingScreen) {
    Open();
    Tap("Viewport/Content/01-Lion_Savanna");
    EXPECT_EQ(Utility::AnimalCategorySelectedMainMenu, Category::Wild);
    EXPECT_EQ(Utility::AnimalNameSelectedToView, "Lion");
    EXPECT_EQ(runtime().scenes().activeSceneName(), "Search");
    app.RunFor(0.5);
    EXPECT_EQ(runtime().scenes().activeSceneName(), "Animals");
}

TEST_F(SearchTest, AMissingLetterSoundOrNameLeavesItSilentButTheLetterStillFilters) {
    std::filesystem::remove(app.contentRoot() / "Sounds/Search/Z.wav");
    std::filesystem::remove(app.contentRoot() / "Sounds/Human/AnimalNames/Lion.wav");
    Open();
    long from = frame() + 1;
    TapLetter(26);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(Clips(from), std::vector<std::string>{});
    app.RunFor(1.1);
    from = frame() + 1;
    TapLetter(12);
    app.RunFor(3);
    EXPECT_EQ(Shown(), std::vector<std::string>{"01-Lion_Savanna"});
    EXPECT_EQ(Clips(from), std::vector<std::string>{"L"});
}

}  // namespace
