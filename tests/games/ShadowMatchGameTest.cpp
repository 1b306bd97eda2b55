// The shadow match game on its real scene: the stage shown, drops and their
// glides, praise by the boy or the girl, replay and the next stage, the
// winner show, the game's own music, and broken layouts.

#include "GameFixture.h"
#include "foundation/PlayerPrefsData.h"
#include "games/ShadowMatch/MoveObject.h"
#include "games/ShadowMatch/ShadowMatchGame.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/Sound.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Text.h"

namespace {

// Plays the game through simulated presses, moves and releases, steps a fixed number of frames,
// and then compares positions, active objects and the events traced since a mark.
// StageCounter::StageIndex is static and picks the stage, so a test that needs a particular stage
// sets it before opening the scene. Frame counts rest on 30 frames a second, which makes a glide
// of 0.2 s six frames long. The tests at the end use small scenes written as JSON into a runtime
// of their own, to see how the game copes with incomplete layouts.
class ShadowMatchGameTest : public GameFixture {
  protected:
    // Looked up on each call instead of being kept, since a test may open the scene several times
    // and a stored reference could belong to an earlier one.
    ShadowMatchGame& game() { return Component<ShadowMatchGame>(); }
    std::string Stage() { return "Stage_" + std::to_string(StageCounter::StageIndex); }
    std::string Item(int n) { return Stage() + "/Object" + std::to_string(n); }
    std::string Shadow(int n) { return Stage() + "/Shadow" + std::to_string(n); }
    std::string CounterText() { return Get("Counter").GetComponent<rt::Text>()->text(); }
    // Opens the game and runs the frame in which its own music starts.
    void OpenGame() {
        Open("ShadowMatchGame");
        app.RunFrames(1);
    }
    // Drops every animal of the stage on its shadow.
    void Solve() {
        for (int n = 1; n <= game().objectAmount(); ++n) {
            Drop(Item(n), Shadow(n));
            // Long enough for the 0.2 s glide to finish before the next animal is picked up.
            app.RunFrames(6);
        }
    }
};

TEST_F(ShadowMatchGameTest, TheStageOfTheStageIndexIsShown) {
    for (int stage : {1, 3, 8}) {
        // A new runtime for each stage keeps objects of the previous pass out of the checks; the
        // static StageIndex is what carries the choice into it.
        TestRuntime fresh(ProjectContent());
        StageCounter::StageIndex = stage;
        fresh.runtime().Boot("ShadowMatchGame");
        fresh.RunFrames(1);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(fresh.Find("Stage_" + std::to_string(n))->activeSelf(), n == stage) << stage;
        auto* shown = fresh.runtime().tree().FindObjectOfType<ShadowMatchGame>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->currentStage.get(), fresh.Find("Stage_" + std::to_string(stage)));
        EXPECT_EQ(shown->objectAmount(), stage <= 4 ? 3 : 4);
        // The counter shows the number of stages before this one: stage 3 gives "2", and stage 1
        // gives an empty text rather than "0".
        EXPECT_EQ(fresh.Find("Counter")->GetComponent<rt::Text>()->text(),
                  stage == 1 ? "" : std::to_string(stage - 1));
        for (const char* hidden : {"LikeBoy", "LikeGirl", "Winner"})
            EXPECT_FALSE(fresh.Find(hidden)->activeSelf()) << hidden;
    }
}

TEST_F(ShadowMatchGameTest, AnAnimalDroppedOnItsShadowGlidesThereAndStays) {
    OpenGame();
    const rt::Vector2 target = At(Shadow(2));
    std::size_t mark = Mark();
    // Let go a little off the shadow's centre, still over it.
    Drag(Item(2), target + rt::Vector2{60, -40});
    // A match is traced as "set", while the miss in the next test is traced as "once", so the
    // filter checks how the sound is played as well as which one it is.
    EXPECT_EQ(Sounds(mark, "set", "Canvas/ShadowMatchGame"), std::vector<std::string>{"GoodStep"});
    EXPECT_EQ(Count(mark, "vibrate"), 0);
    EXPECT_EQ(game().Counter(), 1);
    EXPECT_EQ(Count(mark, "log"), 1);  // "Match Object2"
    // The drop frame moved it a first step; 0.2 s is six frames in all.
    app.RunFrames(4);
    // Five of the six steps are done here, so the animal must still be short of the shadow, and
    // the sixth must close the gap. A glide one frame too short or too long fails one of the two
    // checks.
    EXPECT_GT((At(Item(2)) - target).Length(), 1);
    app.RunFrames(1);
    EXPECT_LT((At(Item(2)) - target).Length(), 1e-3);
    // Placed: it no longer follows a drag, though it is drawn on top.
    Drag(Item(2), target + rt::Vector2{300, 300});
    // More frames than a glide takes, so a glide started by mistake would be over by now. The
    // counter staying at 1 shows that a placed animal is not counted twice.
    app.RunFrames(8);
    EXPECT_EQ(At(Item(2)), target);
    EXPECT_EQ(game().Counter(), 1);
}

TEST_F(ShadowMatchGameTest, AMissSoundsVibratesAndGlidesBack) {
    OpenGame();
    const rt::Vector2 start = At(Item(1));
    // Another animal's shadow, another animal, and open ground. The passes share one start
    // position, so each has to bring the animal fully back before the next begins.
    for (const char* target : {"Shadow2", "Object3", "Background"}) {
        const std::size_t mark = Mark();
        // Open ground is reached by an offset from the start, not by dropping onto an object of
        // the stage.
        if (std::string(target) == "Background")
            Drag(Item(1), start + rt::Vector2{0, -200});
        else
            Drop(Item(1), Stage() + "/" + target);
        EXPECT_EQ(Sounds(mark, "once", "Canvas/ShadowMatchGame"),
                  std::vector<std::string>{"FailStep"})
            << target;
        EXPECT_EQ(Count(mark, "vibrate"), 1) << target;
        app.RunFrames(4);
        EXPECT_GT((At(Item(1)) - start).Length(), 1) << target;
        app.RunFrames(1);
        EXPECT_LT((At(Item(1)) - start).Length(), 1e-3) << target;
    }
    EXPECT_EQ(game().Counter(), 0);
}

TEST_F(ShadowMatchGameTest, TheLastAnimalBringsACharacterWithPraise) {
    int girls = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        ResetGames();
        StageCounter::StageIndex = 3;
        // The seed settles which character is drawn, so the mix of boys and girls over the six
        // passes is the same on every run.
        runtime().random().Seed(seed);
        OpenGame();
        Drop(Item(1), Shadow(1));
        Drop(Item(2), Shadow(2));
        const std::size_t mark = Mark();
        Drop(Item(3), Shadow(3));
        const bool girl = Active("LikeGirl");
        girls += girl;
        // Exactly one of the two characters may appear.
        EXPECT_NE(girl, Active("LikeBoy"));
        EXPECT_FALSE(Get(Stage()).GetComponent<rt::ControlGroup>()->interactable);
        const std::vector<std::string> heard = Sounds(mark, "", "Canvas/ShadowMatchGame");
        // The praise clip comes first and "Winner1" second; a "GoodStep" for the last animal would
        // make it three.
        ASSERT_EQ(heard.size(), 2u) << "no step sound for the last one";
        EXPECT_EQ(heard[1], "Winner1");
        // Pointer and size are chosen separately because std::arrays of different lengths are
        // different types, which the conditional operator could not join.
        const auto& list =
            girl ? ShadowMatchGame::kGirlPraiseClips.data() : GameFlow::kPraiseClips.data();
        const std::size_t size =
            girl ? ShadowMatchGame::kGirlPraiseClips.size() : GameFlow::kPraiseClips.size();
        bool fromList = false;
        for (std::size_t i = 0; i < size; ++i) {
            const std::string clip = list[i];
            // The lists hold paths but the trace holds the bare clip name, so the part after the
            // last slash is compared: "Sounds/Games/GoodStep" would become "GoodStep". Without a
            // slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole string.
            fromList |= heard[0] == clip.substr(clip.rfind('/') + 1);
        }
        EXPECT_TRUE(fromList) << heard[0] << (girl ? " (girl)" : " (boy)");
        // The stage no longer takes drags.
        const rt::Vector2 placed = At(Item(1));
        Drag(Item(1), placed + rt::Vector2{200, 0});
        EXPECT_EQ(At(Item(1)), placed);
        EXPECT_FALSE(Active("Winner"));
    }
    // Both characters must turn up among the six seeds; a choice stuck on one of them would give 0
    // or 6.
    EXPECT_GT(girls, 0);
    EXPECT_LT(girls, 6);
}

TEST_F(ShadowMatchGameTest, ReplayShowsAnEmptyCounterAndTheNextStageCountsAgain) {
    StageCounter::StageIndex = 2;
    OpenGame();
    EXPECT_EQ(CounterText(), "1");
    Solve();
    // The character is drawn at random and each has its own buttons, so the path is built from the
    // one on screen.
    const std::string like = Active("LikeBoy") ? "LikeBoy" : "LikeGirl";
    Tap(like + "/ReplayButton");
    ASSERT_EQ(scene(), "ShadowMatchGame");
    app.RunFrames(1);
    // A replay keeps the index at 2 and sets the flag, and the counter that read "1" on the first
    // visit is now empty.
    EXPECT_EQ(StageCounter::StageIndex, 2);
    EXPECT_TRUE(StageCounter::IsReplay);
    EXPECT_EQ(CounterText(), "");
    EXPECT_EQ(game().Counter(), 0);
    EXPECT_TRUE(Active("Stage_2/Object1"));

    Solve();
    const std::string again = Active("LikeBoy") ? "LikeBoy" : "LikeGirl";
    Tap(again + "/NextButton");
    app.RunFrames(1);
    // Going on raises the index to 3 and clears the replay flag, so the counter shows 3 - 1 = "2"
    // again.
    EXPECT_EQ(StageCounter::StageIndex, 3);
    EXPECT_FALSE(StageCounter::IsReplay);
    EXPECT_EQ(CounterText(), "2");
    EXPECT_TRUE(Active("Stage_3"));
}

TEST_F(ShadowMatchGameTest, TheLastStageEndsInTheWinnerShowAndTheGamesMenu) {
    StageCounter::StageIndex = 8;
    OpenGame();
    Drop(Item(1), Shadow(1));
    Drop(Item(2), Shadow(2));
    Drop(Item(3), Shadow(3));
    std::size_t mark = Mark();
    Drop(Item(4), Shadow(4));
    // The last stage brings neither character nor praise; its sounds wait for the winner show,
    // which is why a new mark is set below.
    EXPECT_EQ(Sounds(mark, "", "Canvas/ShadowMatchGame"), std::vector<std::string>{});
    EXPECT_FALSE(Active("LikeBoy"));
    EXPECT_FALSE(Active("LikeGirl"));
    // 1 s (30 frames) after the drop's frame.
    mark = Mark();
    app.RunFrames(29);
    EXPECT_FALSE(Active("Winner"));
    app.RunFrames(1);
    ASSERT_TRUE(Active("Winner"));
    EXPECT_EQ(Get("Winner").GetSiblingIndex(), Get("Winner").parent()->childCount() - 1);
    EXPECT_FALSE(Active("Stage_8"));
    EXPECT_EQ(Sounds(mark, "once", "Canvas/ShadowMatchGame"),
              (std::vector<std::string>{"Winner2", "WinGame"}));
    // The show lasts 180 frames, 6 s: after 179 the game is still open, and one more frame leads
    // to the menu.
    app.RunFrames(179);
    EXPECT_EQ(scene(), "ShadowMatchGame");
    app.RunFrames(1);
    EXPECT_EQ(scene(), "GamesMainMenu");
}

TEST_F(ShadowMatchGameTest, TheGamesOwnMusicFollowsTheSettings) {
    struct Case {
        const char* mute;
        float volume;
        bool music;
    };
    // The volume is checked in the muted case too: muting keeps the music from starting but leaves
    // the source at 0.8.
    for (const Case& c : {Case{"False", 0.4f, true}, Case{"True", 0.8f, false}}) {
        TestRuntime fresh(ProjectContent());
        fresh.runtime().settings().SetString(PlayerPrefsData::_musicMute, c.mute);
        fresh.runtime().settings().SetFloat(PlayerPrefsData::_volumeControl, c.volume);
        fresh.runtime().Boot("ShadowMatchGame");
        fresh.RunFrames(1);
        auto* shown = fresh.runtime().tree().FindObjectOfType<ShadowMatchGame>();
        EXPECT_FLOAT_EQ(shown->source->volume(), c.volume);
        std::vector<std::string> heard;
        for (const auto& e : fresh.runtime().trace().events())
            if (e.kind == "sound-start") heard.push_back(e.data["clip"].get<std::string>());
        EXPECT_TRUE(heard.empty()) << "the music waits one frame";
        fresh.RunFrames(1);
        // The trace is read from its beginning again. The list was empty after the first frame, so
        // no clip is entered twice.
        for (const auto& e : fresh.runtime().trace().events())
            if (e.kind == "sound-start") heard.push_back(e.data["clip"].get<std::string>());
        EXPECT_EQ(heard,
                  c.music ? std::vector<std::string>{"GameMatch"} : std::vector<std::string>{})
            << c.mute;
    }
}

TEST_F(ShadowMatchGameTest, PassingANeighbourOnTheShadowKeepsTheMatch) {
    OpenGame();
    MoveObject& item = *Get(Item(1)).GetComponent<MoveObject>();
    // Over its shadow, with a neighbour brought over it and taken off again.
    app.host().Press(At(Item(1)));
    app.RunFrames(1);
    app.host().MoveTo(At(Shadow(1)));
    app.RunFrames(2);
    // The rest means something only if the match exists before the neighbour arrives.
    ASSERT_TRUE(item.item.isMatch);
    const rt::Vector2 away = At(Item(2));
    // The neighbour is placed directly because the finger is still holding the first animal. A
    // frame runs with it in each place, so that both its arrival and its departure can register.
    Get(Item(2)).SetPosition({At(Shadow(1)).x, At(Shadow(1)).y, 0});
    app.RunFrames(1);
    Get(Item(2)).SetPosition({away.x, away.y, 0});
    app.RunFrames(1);
    // The area that left was not the shadow, so its departure must not clear the match; the
    // release below then counts as a hit.
    EXPECT_TRUE(item.item.isMatch);
    const std::size_t mark = Mark();
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(Sounds(mark, "set", "Canvas/ShadowMatchGame"), std::vector<std::string>{"GoodStep"});
    EXPECT_EQ(game().Counter(), 1);
}

// ---- broken layouts ------------------------------------------------------

class ShadowMatchInputTest : public GameFixture {
  protected:
    TestRuntime bare;
    // Inside this class rt() is the runtime, while rt:: still names the namespace, because the
    // lookup of a name before :: ignores functions.
    rt::Runtime& rt() { return bare.runtime(); }
    void SetUp() override {
        GameFixture::SetUp();
        bare.WriteContent(
            "Scenes/Build.json",
            R"({"scenes": ["Scenes/GamesMainMenu.json", "Scenes/ShadowMatchGame.json"]})");
        // An empty menu is enough: the tests only ask whether it became the active scene.
        bare.WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
    }
    // The first argument becomes the children of "Game". The second is pasted after that object's
    // closing brace, so it has to bring its own leading comma.
    void OpenShadow(const std::string& stages, const std::string& others = "") {
        bare.WriteContent("Scenes/ShadowMatchGame.json", R"({"objects": [{"name": "Game",
            "components": [{"type": "SoundSource"}, {"type": "ShadowMatchGame"}],
            "children": [)" + stages + "]}" + others + "]}");
        rt().Boot("ShadowMatchGame");
        bare.RunFrames(1);
    }
};

TEST_F(ShadowMatchInputTest, AStageWithoutAnimalsIsPassedOver) {
    OpenShadow(R"({"name": "Stage_1", "children": [{"name": "Shadow1"}]},
                  {"name": "Stage_2", "children": [{"name": "Object1"}]})");
    EXPECT_TRUE(bare.LoggedError("ShadowMatchGame: \"Stage_1\" has no animals"));
    // The small layout also lacks the characters and the sounds. Those gaps are logged, and the
    // game carries on with the next stage all the same.
    EXPECT_TRUE(bare.LoggedError("no object \"LikeBoy\""));
    EXPECT_TRUE(bare.LoggedError("no sound \"Sounds/Games/GoodStep\""));
    EXPECT_EQ(StageCounter::StageIndex, 2);
    // The index has already moved to 2 by now; one more frame shows that the game stays open on
    // that stage instead of leaving for the menu.
    bare.RunFrames(1);
    EXPECT_EQ(rt().scenes().activeSceneName(), "ShadowMatchGame");
    EXPECT_TRUE(bare.Find("Stage_2")->activeSelf());
}

TEST_F(ShadowMatchInputTest, AMissingStageEndsTheGameAtTheGamesMenu) {
    StageCounter::StageIndex = 3;
    // Unlike a stage without animals, a stage that does not exist is not passed over: the menu is
    // active after the first frame.
    OpenShadow(R"({"name": "Stage_1", "children": [{"name": "Object1"}]})");
    EXPECT_TRUE(bare.LoggedError("ShadowMatchGame: no active object \"Stage_3\" under \"Game\""));
    EXPECT_EQ(rt().scenes().activeSceneName(), "GamesMainMenu");
}

TEST_F(ShadowMatchInputTest, WithoutTheGirlTheBoyPraisesEveryStage) {
    OpenShadow(R"({"name": "Stage_1", "children": [{"name": "Object1"}]})",
               R"(, {"name": "LikeBoy"})");
    auto* game = rt().tree().FindObjectOfType<ShadowMatchGame>();
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        rt().random().Seed(seed);
        // A fresh stage of one animal, so the single call below completes it and triggers the
        // praise without any drag.
        game->stage = ShadowStage(1);
        // Hidden again in each pass; otherwise the boy left showing by the previous seed would
        // satisfy the check.
        bare.Find("LikeBoy")->SetActive(false);
        game->IncreaseObjectFinished();
        EXPECT_TRUE(bare.Find("LikeBoy")->activeSelf()) << seed;
    }
    EXPECT_TRUE(bare.LoggedError("no object \"LikeGirl\""));
}

}  // namespace
