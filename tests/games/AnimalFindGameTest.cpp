// The find-the-animal game on its real scene: the answers and their
// fade-ins, the spoken sequence, taps, stages, the winner show and the way
// back, and what a broken layout or missing content does.

#include <fstream>
#include <iterator>
#include <set>

#include "GameFixture.h"
#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Plays the find-the-animal game on its real scene, where the child buttons of "ChooseAnimal" take
// the names of the animals they show, so a test finds the right answer by name. A stage opens,
// fades in its answers and speaks; a right tap raises the static stage number and, two seconds
// later, reloads the scene, until the tenth stage leads to the winner show and the games menu. The
// stage number and the history of asked animals are static and carry over those reloads. A second
// fixture boots small written scenes to check what is logged and whether the game goes on.
class AnimalFindGameTest : public GameFixture {
  protected:
    AnimalFindGame& game() { return Component<AnimalFindGame>(); }
    rt::SceneObject& answer(int k) { return *Get("ChooseAnimal").GetChild(k); }
    // Returned as a copy, so a name kept by a test still holds the old animal after the stage
    // reloads.
    std::string right() { return game().stage.rightAnimalName(); }
    // The path of an answer button that is not the right one.
    std::string WrongAnswer() {
        for (int k = 0; k < 4; ++k)
            if (answer(k).name() != right()) return "ChooseAnimal/" + answer(k).name();
        throw std::runtime_error("every answer is right");
    }
    std::string RightAnswer() { return "ChooseAnimal/" + right(); }
};

TEST_F(AnimalFindGameTest, FourAnimalsFadeInAndOneIsWrittenAndSpoken) {
    // Marked before the scene opens, so that the spoken name is caught however early it starts.
    const std::size_t mark = Mark();
    Open("AnimalFindGame");
    std::set<std::string> keys;
    for (int k = 0; k < 4; ++k) {
        const std::string& key = answer(k).name();
        keys.insert(key);
        const std::string picture = answer(k).GetComponent<rt::Image>()->picture()->name;
        // The picture's name must begin with the button's key; the rest of the name is free, so an
        // animal may have several pictures.
        EXPECT_EQ(picture.rfind(key, 0), 0u) << key << " shows " << picture;
    }
    EXPECT_EQ(keys.size(), 4u);
    ASSERT_TRUE(keys.count(right()));
    EXPECT_EQ(AnimalFindGame::AnimalHistoryAsked, std::vector<std::string>{right()});
    const std::string written = Utility::GetEnglishAnimalName(right());
    EXPECT_EQ(Get("AnimalName").GetComponent<rt::Text>()->text(), written);
    EXPECT_EQ(Get("AnimalNameShadow").GetComponent<rt::Text>()->text(), written);
    EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(), "");
    EXPECT_FALSE(Active("Winner"));

    // Each answer starts showing 0.3 s (9 frames) after the one before.
    std::vector<int> first(4, -1);
    // The alpha is read before the frame is run, and -1 marks an answer not seen yet. Only the
    // gaps to the first answer are compared: if it shows on frame f, the others must follow on f +
    // 9, f + 18 and f + 27. Sixty frames also let the last fade reach full white.
    for (int frame = 1; frame <= 60; ++frame) {
        for (int k = 0; k < 4; ++k)
            if (first[std::size_t(k)] < 0 && answer(k).GetComponent<rt::Image>()->color().a > 0)
                first[std::size_t(k)] = frame;
        app.RunFrames(1);
    }
    for (int k = 1; k < 4; ++k) EXPECT_EQ(first[std::size_t(k)] - first[0], 9 * k);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(answer(k).GetComponent<rt::Image>()->color(), rt::Color::White());

    // The spoken name, then the animal's own sound once the name has ended.
    app.RunFor(4);
    EXPECT_EQ(Sounds(mark, "set", "AnimalFindGame"),
              (std::vector<std::string>{right(), "Sound-" + right()}));
}

TEST_F(AnimalFindGameTest, TheAnimalSoundFollowsTheNameByAFifthOfASecond) {
    Open("AnimalFindGame");
    const auto& events = runtime().trace().events();
    const std::size_t mark = Mark();
    app.RunFor(5);
    double nameStart = -1, nameLength = 0, soundStart = -1;
    // A mark is an index into the trace, so the search starts at the first event after the scene
    // was opened.
    for (std::size_t i = mark; i < events.size(); ++i) {
        if (events[i].kind != "sound-start") continue;
        if (events[i].data["clip"] == right()) {
            nameStart = events[i].time;
            nameLength = events[i].data["length"].get<double>();
        }
        if (events[i].data["clip"] == "Sound-" + right()) soundStart = events[i].time;
    }
    // The times start at -1, so a name that was never spoken fails here, and a missing animal
    // sound fails the lower bound below.
    ASSERT_GT(nameStart, 0);
    EXPECT_NEAR(nameStart, 0.3, 1.0 / 30 + 1e-6);
    // Checked every 0.1 s: the sound starts 0.2 s after a check finds the name ended.
    EXPECT_GE(soundStart - nameStart, nameLength + 0.2 - 1e-6);
    // The upper bound adds up to 0.1 s until the next check, the 0.2 s pause and two frames of
    // rounding. For a name of 1 s, the sound must start between 1.2 s and about 1.37 s after the
    // name did.
    EXPECT_LE(soundStart - nameStart, nameLength + 0.3 + 2.0 / 30);
}

TEST_F(AnimalFindGameTest, AWrongTapThenTheRightOneGivesNoSpokenPraise) {
    Open("AnimalFindGame");
    const std::string wrong = WrongAnswer();
    std::size_t mark = Mark();
    Tap(wrong);
    EXPECT_EQ(Sounds(mark, "once"), std::vector<std::string>{"Looser"});
    EXPECT_EQ(Count(mark, "vibrate"), 1);
    EXPECT_EQ(Alpha(wrong + "/Wrong"), 1);
    EXPECT_EQ(Alpha(wrong + "/Right"), 0);
    EXPECT_FALSE(Get(wrong).GetComponent<rt::Button>()->IsInteractable());
    // The disabled answer does not answer again.
    mark = Mark();
    Tap(wrong);
    EXPECT_EQ(Sounds(mark, "once"), std::vector<std::string>{});

    Tap(RightAnswer());
    // Only the winner sound is expected. The same tap without an earlier mistake also gives a
    // praise clip, as the next test shows.
    EXPECT_EQ(Sounds(mark, "once"), std::vector<std::string>{"Winner1"});
    EXPECT_EQ(Alpha(RightAnswer() + "/Right"), 1);
    EXPECT_EQ(Alpha(wrong + "/Wrong"), 1);
    // The stage number goes up with the tap itself, before the scene is reloaded.
    EXPECT_EQ(StageCounter::StageIndex, 2);
}

TEST_F(AnimalFindGameTest, TheRightTapPraisesAndTheNextStageComesTwoSecondsLater) {
    Open("AnimalFindGame");
    const std::string first = right();
    std::size_t mark = Mark();
    Tap(RightAnswer());
    const std::vector<std::string> heard = Sounds(mark, "once");
    ASSERT_EQ(heard.size(), 2u);
    bool praise = false;
    // The constants have one leading character that the traced names lack, so the pointer is moved
    // past it. Any of the praise clips will do, but it must come before "Winner1".
    for (const char* clip : GameFlow::kPraiseClips) praise |= heard[0] == std::string(clip + 1);
    EXPECT_TRUE(praise) << heard[0];
    EXPECT_EQ(heard[1], "Winner1");

    // Taps during the wait change nothing.
    mark = Mark();
    Tap(WrongAnswer());
    EXPECT_EQ(Sounds(mark, "once"), std::vector<std::string>{});
    EXPECT_EQ(Alpha(WrongAnswer() + "/Wrong"), 0);

    // 60 frames after the right tap's frame; the wrong tap took two of them.
    mark = Mark();
    // The tap's two frames, these 57 and one more make 60, which is 2 s at 30 frames a second.
    app.RunFrames(57);
    EXPECT_EQ(Count(mark, "scene"), 0);
    app.RunFrames(1);
    // The reload opens a scene of the same name, so it can be seen only as a scene event in the
    // trace, not by the active scene's name.
    EXPECT_EQ(Count(mark, "scene"), 1);
    ASSERT_EQ(scene(), "AnimalFindGame");
    // The new scene needs a frame to start before its counter and question can be read.
    app.RunFrames(1);
    EXPECT_EQ(StageCounter::StageIndex, 2);
    EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(), "1");
    EXPECT_NE(right(), first);
    // An animal already asked must not come back even as a wrong answer.
    for (int k = 0; k < 4; ++k) EXPECT_NE(answer(k).name(), first);
}

TEST_F(AnimalFindGameTest, TenStagesAskTenAnimalsThenTheWinnerShowLeadsBack) {
    Open("AnimalFindGame");
    std::vector<std::string> asked;
    for (int stage = 1; stage <= 10; ++stage) {
        ASSERT_EQ(StageCounter::StageIndex, stage);
        EXPECT_EQ(Get("Counter").GetComponent<rt::Text>()->text(),
                  stage == 1 ? "" : std::to_string(stage - 1));
        // By stage 10 nine animals have been asked, and none of them may be among the four answers
        // on show.
        for (int k = 0; k < 4; ++k)
            for (const std::string& earlier : asked) EXPECT_NE(answer(k).name(), earlier);
        asked.push_back(right());
        Tap(RightAnswer());
        if (stage < 10) app.RunFrames(61);  // the reload, and the new stage's start
    }
    EXPECT_EQ(AnimalFindGame::AnimalHistoryAsked, asked);
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 10u);

    // The last stage: no reload; the winner panel 3 s (90 frames) after the tap.
    const std::size_t mark = Mark();
    // The mark was set after the last tap, so "Winner1" is not among the sounds checked below, and
    // a second scene load here would mean the tenth stage had wrongly been followed by another.
    app.RunFrames(89);
    EXPECT_FALSE(Active("Winner"));
    app.RunFrames(1);
    ASSERT_TRUE(Active("Winner"));
    EXPECT_EQ(Get("Winner").GetSiblingIndex(), Get("Winner").parent()->childCount() - 1);
    EXPECT_EQ(Sounds(mark, "once"), (std::vector<std::string>{"Winner2", "WinGame"}));
    EXPECT_EQ(StageCounter::StageIndex, 10);
    EXPECT_EQ(scene(), "AnimalFindGame");
    // The winner show holds for 180 frames, 6 s, and the menu must open on the last of them, not
    // before.
    app.RunFrames(179);
    EXPECT_EQ(scene(), "AnimalFindGame");
    app.RunFrames(1);
    EXPECT_EQ(scene(), "GamesMainMenu");
}

TEST_F(AnimalFindGameTest, BackDuringTheWinnerShowLeavesAtOnceAndForGood) {
    // Starting at the last stage reaches the winner show with a single right tap.
    StageCounter::StageIndex = 10;
    Open("AnimalFindGame");
    Tap(RightAnswer());
    app.RunFor(3.5);
    ASSERT_TRUE(Active("Winner"));
    const std::size_t mark = Mark();
    Tap("BackButton");
    EXPECT_EQ(scene(), "GamesMainMenu");
    // Left alone, the show would go to the menu 9 s after the right tap. The 3.5 s before and
    // these 8 s pass that moment, so a single scene event proves that leaving early also ended the
    // pending change.
    app.RunFor(8);
    EXPECT_EQ(Count(mark, "scene"), 1);
    EXPECT_EQ(StageCounter::StageIndex, 10);
}

TEST_F(AnimalFindGameTest, TheGamesMenuStartsAFreshGame) {
    // Leftovers of an earlier game are planted in both static fields; opening the game from the
    // menu must clear them, so the history ends up with just the new question.
    StageCounter::StageIndex = 4;
    AnimalFindGame::AnimalHistoryAsked = {"Dog", "Cat"};
    Open("GamesMainMenu");
    Tap("AnimalFindGame");
    app.RunFor(1);
    ASSERT_EQ(scene(), "AnimalFindGame");
    EXPECT_EQ(StageCounter::StageIndex, 1);
    EXPECT_EQ(AnimalFindGame::AnimalHistoryAsked.size(), 1u);
    EXPECT_EQ(AnimalFindGame::AnimalHistoryAsked[0], right());
}

// ---- broken layouts and missing content -----------------------------------

class AnimalFindGameInputTest : public GameFixture {
  protected:
    // A runtime of its own beside the fixture's, with no content but what a test writes, so what
    // is missing is decided by the test.
    TestRuntime bare;
    // The method shares its name with the namespace. Before "::" the language looks up only
    // namespaces, types and templates, so rt::Runtime still means the namespace inside this class.
    rt::Runtime& rt() { return bare.runtime(); }
    void SetUp() override {
        GameFixture::SetUp();
        // The list already names the Find scene, though its file is written only by OpenFind,
        // which must therefore run before anything loads it.
        bare.WriteContent("Scenes/Build.json",
                          R"({"scenes": ["Scenes/GamesMainMenu.json", "Scenes/Find.json"]})");
        bare.WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
    }
    // Gives `count` animals of the name table a picture and its sounds.
    void AddAnimals(int count) {
        const std::string png = PngBytes();
        for (int i = 0; i < count; ++i) {
            // The keys are taken from the front of the name table, so the animals after the first
            // `count` are left without a picture folder.
            const std::string& key = Utility::NamesEnToEnKeys()[std::size_t(i)];
            bare.WriteContent("Images/Animals/Cartoons/View/" + key + "/" + key + ".png", png);
        }
    }
    static std::string PngBytes() {
        // A real picture from the game's content stands for each animal. It is read in binary
        // mode, because text mode may change bytes on some platforms and spoil the PNG.
        std::ifstream in(std::string(ANIMALS_CONTENT) + "/Images/Games/Marks/Right.png",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void OpenFind(const std::string& objects) {
        // The objects go unchanged into a JSON array, so several are passed separated by commas.
        bare.WriteContent("Scenes/Find.json", R"({"objects": [)" + objects + "]}");
        rt().Boot("Find");
        bare.RunFrames(1);
    }
};

// "ChooseAnimal" with four plain answer buttons bound to the game, and the game.
std::string ButtonsAndGame() {
    std::string buttons;
    // The centres lie at -300, -100, 100 and 300, so buttons 100 wide never overlap and a press
    // hits just one. The comma is put before each button but the first, to keep the array valid
    // JSON.
    for (int k = 0; k < 4; ++k)
        buttons += std::string(k ? "," : "") + R"({"name": "Button)" + std::to_string(k) +
                   R"(", "position": [)" + std::to_string(k * 200 - 300) +
                   R"(, 0], "rect": {"size": [100, 100]}, "components": [{"type": "Image"},
                   {"type": "Button", "onClick": [{"target": "Game",
                   "component": "AnimalFindGame", "handler": "AnimalButton_Clicked"}]}]})";
    return R"({"name": "ChooseAnimal", "rect": {"size": [800, 200]}, "children": [)" + buttons +
           R"(]}, {"name": "Game", "components": [{"type": "SoundSource"},
           {"type": "AnimalFindGame"}]})";
}

TEST_F(AnimalFindGameInputTest, WithoutAnswerButtonsTheGameEndsAtTheGamesMenu) {
    // Six pictures are more than the four answers need, so the missing buttons alone must be what
    // ends the game.
    AddAnimals(6);
    OpenFind(
        R"({"name": "Game", "components": [{"type": "SoundSource"}, {"type": "AnimalFindGame"}]})");
    EXPECT_TRUE(
        bare.LoggedError("AnimalFindGame: the scene \"Find\" has no object \"ChooseAnimal\""));
    // One start must name each missing object, not stop at the first, so that a broken layout can
    // be mended in one go.
    EXPECT_TRUE(bare.LoggedError("no object \"Winner\""));
    EXPECT_TRUE(bare.LoggedError("no object \"AnimalName\""));
    EXPECT_TRUE(bare.LoggedError("the scene has no StageCounter"));
    EXPECT_EQ(rt().scenes().activeSceneName(), "GamesMainMenu");
}

TEST_F(AnimalFindGameInputTest, MissingSoundsAndMarksAreNamedAndTheGameGoesOn) {
    AddAnimals(3);
    OpenFind(ButtonsAndGame());
    AnimalFindGame* game = rt().tree().FindObjectOfType<AnimalFindGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(bare.LoggedError("AnimalFindGame: no sound \"Sounds/Games/Winner1\""));
    // The animal asked is drawn at random, so the expected message is built from the game's own
    // answer.
    EXPECT_TRUE(
        bare.LoggedError("no sound \"Sounds/Human/AnimalNames/" + game->stage.rightAnimalName()));
    EXPECT_TRUE(bare.LoggedError("no \"Sound-\" clip in \"Sounds/Animals/" +
                                 game->stage.rightAnimalName()));
    EXPECT_TRUE(bare.LoggedError("no pictures in \"Images/Animals/Cartoons/View/"));
    // Three animals have pictures: three answers, the fourth button hidden.
    int shown = 0;
    for (int k = 0; k < 4; ++k) shown += bare.Find("ChooseAnimal")->GetChild(k)->activeSelf();
    EXPECT_EQ(shown, 3);
    // The button is found by the animal's key, which works because the game renames it from
    // "Button0" and the like.
    bare.host().Press(
        bare.Find("ChooseAnimal/" + game->stage.rightAnimalName())->ScreenRect().center());
    bare.RunFrames(1);
    bare.host().Release();
    bare.RunFrames(1);
    EXPECT_TRUE(bare.LoggedError("has no \"Right\" picture"));
    // The stage goes up even though this scene has no StageCounter object, since the number is
    // static.
    EXPECT_EQ(StageCounter::StageIndex, 2);
    // This passes the 2 s wait for the next stage. Two animals with pictures are still unasked, so
    // the game goes on in the same scene and does not fall back to the menu.
    bare.RunFor(2.1);
    EXPECT_EQ(rt().scenes().activeSceneName(), "Find");
}

TEST_F(AnimalFindGameInputTest, WithNoAnimalPicturesAtAllTheGameEndsAtTheGamesMenu) {
    // The buttons are all there but no animal was added, the reverse of the test without buttons,
    // so the empty pool alone sends the game to the menu.
    OpenFind(ButtonsAndGame());
    EXPECT_TRUE(bare.LoggedError("AnimalFindGame: no animal to ask; back to the games menu"));
    EXPECT_EQ(rt().scenes().activeSceneName(), "GamesMainMenu");
}

}  // namespace
