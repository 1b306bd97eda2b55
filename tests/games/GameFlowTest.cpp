// The flow the five games share, row by row of their rules: what a game
// loads and switches when it starts, the next stage and replay, and the
// winner show with its way back to the games menu. A probe component runs
// the shared flow with each game's rules on a small scene of its own.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PlayerPrefsData.h"
#include "games/GameFlow.h"
#include "games/StageCounter.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

// A game with nothing of its own: the shared flow under some rules.
class Probe : public GameFlow {
  public:
    explicit Probe(const GameRules& rules) : GameFlow(rules) {}
    // Runs only the shared start, so whatever the tests see comes from GameFlow and the rules.
    void Start() override { StartFlow(); }
    // What a game does when its last stage is won.
    void WinLastStage() { StartRoutine(WinnerShow()); }
    void PlayLong(const rt::Asset<rt::SoundClip>& clip) { SetAndPlay(clip); }
};
// The rules are a template argument, so each game gets a type of its own. That lets the five
// probes be registered side by side, each with the handlers its rules call for.
template <const GameRules& Rules>
class FlowProbe : public Probe {
  public:
    FlowProbe() : Probe(Rules) {}
    static void Describe(rt::TypeBuilder<FlowProbe>& t) { DescribeFlow(t, Rules); }
};

struct Row {
    const GameRules& rules;
    const char* scene;  // the game's scene
    // Must match a name registered in Fresh(), since the scene's JSON refers to the component by
    // it.
    const char* probe;  // the probe's kind
};
const Row kRows[] = {
    {kAnimalFindRules, "AnimalFindGame", "FindProbe"},
    {kShadowMatchRules, "ShadowMatchGame", "ShadowProbe"},
    {kAnimalFeedRules, "AnimalFeedGame", "FeedProbe"},
    {kAnimalBenefitRules, "AnimalBenefit", "BenefitProbe"},
    {kPuzzleRules, "PuzzleGame", "PuzzleProbe"},
};

// A mono 16-bit WAV file of `seconds` of a quiet tone.
std::string Wav(double seconds) {
    const int rate = 8000;
    // Half a second gives 4000 samples, which take 8000 bytes of data.
    const std::uint32_t samples = std::uint32_t(seconds * rate);
    std::string out;
    // Writes the lowest `bytes` bytes of v, lowest first, as WAV requires whatever the machine's
    // own byte order is.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
    };
    out += "RIFF";
    // The size of all that follows this field: 36 more bytes of header and two per sample, so 8036
    // for half a second.
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    // The format block: its length, then uncompressed samples, one channel, the rate, bytes per
    // second, bytes per sample and bits per sample. Rate, width and channels must agree with the
    // data written below.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(samples * 2, 4);
    // A ramp from 0 to 1950 that starts again every 40 samples, 200 times a second at this rate.
    // It stays far below the 16-bit limit of 32767.
    for (std::uint32_t i = 0; i < samples; ++i) put(std::uint32_t(std::int16_t(i % 40 * 50)), 2);
    return out;
}

class GameFlowTest : public ::testing::Test {
  protected:
    std::unique_ptr<TestRuntime> app;

    void SetUp() override {
        Reset();
        Fresh();
    }
    void TearDown() override { Reset(); }
    // The stage and the replay flag are static and outlive the app, so without this one test would
    // start on the stage another left behind.
    static void Reset() {
        StageCounter::StageIndex = 1;
        StageCounter::IsReplay = false;
    }

    // A new app with the probes and a scene per game, each with a counter,
    // a winner, stage objects and a music player.
    void Fresh() {
        // The assignment destroys the previous app, so no reference to its game or scene objects
        // may be used after Fresh().
        app = std::make_unique<TestRuntime>();
        app->registry().Register<FlowProbe<kAnimalFindRules>>("FindProbe");
        app->registry().Register<FlowProbe<kShadowMatchRules>>("ShadowProbe");
        app->registry().Register<FlowProbe<kAnimalFeedRules>>("FeedProbe");
        app->registry().Register<FlowProbe<kAnimalBenefitRules>>("BenefitProbe");
        app->registry().Register<FlowProbe<kPuzzleRules>>("PuzzleProbe");
        // The list stays open here: each pass of the loop adds its scene, and the closing brackets
        // come when the file is written.
        std::string build = R"({"scenes": ["Scenes/GamesMainMenu.json")";
        for (const Row& row : kRows) {
            build += std::string(R"(, "Scenes/)") + row.scene + R"(.json")";
            // "Stage_x" has no number and "Stages" no underscore, to show what the search for
            // stage objects does with names that nearly fit.
            app->WriteContent(std::string("Scenes/") + row.scene + ".json",
                              R"({"objects": [
                {"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                 "children": [
                   {"name": "Counter", "components": [{"type": "Text", "text": "?"}]},
                   {"name": "Game", "components": [{"type": "StageCounter", "startOrder": -1},
                      {"type": "SoundSource"}, {"type": ")" +
                                  std::string(row.probe) + R"("}],
                    "children": [{"name": "Stage_1"}, {"name": "Stage_2"}, {"name": "Stage_3"},
                                 {"name": "Stage_x"}, {"name": "Stages"}]},
                   {"name": "Winner"},
                   {"name": "Corner"}]},
                {"name": "Music", "components": [{"type": "BGMusic", "BGSound": "Sounds/Music/Loop"}]}]})");
        }
        app->WriteContent("Scenes/Build.json", build + "]}");
        app->WriteContent("Scenes/GamesMainMenu.json", R"({"objects": []})");
        for (const char* clip : {"/GoodStep", "/FailStep", "/StartDragging", "/Looser", "/WinGame",
                                 "/Winner1", "/Winner2", "/GameMatch"})
            app->WriteContent(std::string("Sounds/Games") + clip + ".wav", Wav(0.5));
        // The names are joined straight to the folder, so each praise clip has to bring its own
        // leading slash, like those listed above.
        for (const char* clip : GameFlow::kPraiseClips)
            app->WriteContent(std::string("Sounds/Games") + clip + ".wav", Wav(0.5));
        app->WriteContent("Sounds/Music/Loop.wav", Wav(2));
        // Long enough to be still playing when the winner show stops it.
        app->WriteContent("Sounds/Long.wav", Wav(30));
    }

    rt::Runtime& runtime() { return app->runtime(); }
    rt::SceneObject* Find(const std::string& path) { return app->Find(path); }
    // Boots `row`'s scene (the settings as stored now) and runs its first frame.
    Probe& Open(const Row& row) {
        runtime().Boot(row.scene);
        app->RunFrames(1);
        // Looks for the base class, so one call finds the probe of whichever game is open.
        auto* game = runtime().tree().FindObjectOfType<Probe>(true);
        if (!game) throw std::runtime_error("no game in the scene");
        return *game;
    }
    // The number of events so far is also the index of the next one, so a loop from the mark sees
    // only what came later.
    std::size_t Mark() { return runtime().trace().events().size(); }
    // Clip names in the order of the trace. The kind is compared first, so the source is read only
    // from events of the kind asked for.
    std::vector<std::string> Events(std::size_t mark, const std::string& kind,
                                    const std::string& source) {
        std::vector<std::string> out;
        const auto& events = runtime().trace().events();
        for (std::size_t i = mark; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].data["source"] == source)
                out.push_back(events[i].data["clip"].get<std::string>());
        return out;
    }
    std::string scene() { return runtime().scenes().activeSceneName(); }
};

TEST_F(GameFlowTest, EachGameLoadsItsSoundsAndShowsItsStageAtTheStart) {
    // Stored before any scene boots, and different from the full volume of 1, so the games that
    // take their volume from the settings can be told from those that don't.
    runtime().settings().SetFloat(PlayerPrefsData::_volumeControl, 0.3f);
    StageCounter::StageIndex = 2;
    for (const Row& row : kRows) {
        // Taken before the scene opens, because a game's own music starts while it opens.
        const std::size_t mark = Mark();
        GameFlow& game = Open(row);
        const GameRules& r = row.rules;
        EXPECT_EQ(game.StageCount, r.stageCount) << row.scene;
        EXPECT_EQ(game.counter->StagesCount, r.stageCount) << row.scene;
        // The counter shows one less than the stage index, so stage 2 reads "1".
        EXPECT_EQ(Find("Counter")->GetComponent<rt::Text>()->text(), "1") << row.scene;
        EXPECT_FALSE(Find("Winner")->activeSelf()) << row.scene;
        // Each sound must be loaded exactly when its flag is set in the rules; a clip loaded
        // without its flag fails as well.
        EXPECT_EQ(game.goodStepSound != nullptr, bool(r.sounds & kGoodStep)) << row.scene;
        EXPECT_EQ(game.failStepSound != nullptr, bool(r.sounds & kFailStep)) << row.scene;
        EXPECT_EQ(game.startDraggingSound != nullptr, bool(r.sounds & kStartDragging)) << row.scene;
        EXPECT_EQ(game.looser != nullptr, bool(r.sounds & kLooser)) << row.scene;
        EXPECT_NE(game.winGame, nullptr);
        EXPECT_NE(game.winnerSound[0], nullptr);
        EXPECT_NE(game.winnerSound[1], nullptr);
        // The praise clips come all together or not at all.
        EXPECT_EQ(game.winnerTalkARSound.size(), r.sharedPraise ? 18u : 0u) << row.scene;
        for (const auto& clip : game.winnerTalkARSound) EXPECT_NE(clip, nullptr);
        // "Stage_" children by their number, when the game has them.
        for (const char* stage : {"Stage_1", "Stage_2", "Stage_3", "Stage_x"})
            EXPECT_EQ(Find(stage)->activeSelf(), !r.stageObjects || std::string(stage) == "Stage_2")
                << row.scene << " " << stage;
        EXPECT_TRUE(Find("Stages")->activeSelf());
        EXPECT_EQ(game.currentStage.get(), r.stageObjects ? Find("Stage_2") : nullptr);
        EXPECT_FLOAT_EQ(game.source->volume(), r.volumeFromSettings ? 0.3f : 1.0f) << row.scene;
        app->RunFrames(1);
        EXPECT_EQ(Events(mark, "sound-start", "Canvas/Game"),
                  r.ownMusic ? std::vector<std::string>{"GameMatch"} : std::vector<std::string>{})
            << row.scene;
    }
}

TEST_F(GameFlowTest, NextStageAndReplayFollowEachGamesRules) {
    for (const Row& row : kRows) {
        // The handlers are what a scene's buttons can name. The methods exist on every probe, so
        // the calls below work even for games that offer no such handler.
        const rt::ComponentType* type = app->registry().Find(row.probe);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->handlers.count("NextStage"), row.rules.stageWonPanel ? 1u : 0u);
        EXPECT_EQ(type->handlers.count("ReplayGame"), row.rules.offersReplay ? 1u : 0u);
        EXPECT_EQ(type->handlers.count("BackButton_Clicked"), 1u);

        StageCounter::StageIndex = 2;
        StageCounter::IsReplay = true;
        // Opened on stage 2 in replay, so both the step to 3 and the clearing of the flag can be
        // seen. The frames after it let the scene load again and its counter start, which is why
        // the text is looked up anew.
        Open(row).NextStage();
        app->RunFrames(2);
        EXPECT_EQ(scene(), row.scene);
        EXPECT_EQ(StageCounter::StageIndex, 3) << row.scene;
        EXPECT_EQ(StageCounter::IsReplay, !row.rules.clearsReplayOnNext) << row.scene;
        EXPECT_EQ(Find("Counter")->GetComponent<rt::Text>()->text(),
                  StageCounter::IsReplay ? "" : "2");

        // Cleared first so that only ReplayGame can have set it again. The stage index stays 3
        // from the step above, and a replay must not move it.
        StageCounter::IsReplay = false;
        Open(row).ReplayGame();
        app->RunFrames(2);
        EXPECT_EQ(scene(), row.scene);
        EXPECT_EQ(StageCounter::StageIndex, 3);
        EXPECT_TRUE(StageCounter::IsReplay);
        EXPECT_EQ(Find("Counter")->GetComponent<rt::Text>()->text(), "");

        Open(row).BackButton_Clicked();
        app->RunFrames(1);
        EXPECT_EQ(scene(), "GamesMainMenu");
        EXPECT_EQ(StageCounter::StageIndex, 3);
        Reset();
    }
}

TEST_F(GameFlowTest, TheWinnerShowComesAfterEachGamesWaitAndLeadsBackToTheGamesMenu) {
    // Turns the rules' seconds into frames. A wait of 2 seconds would be 60 frames: the winner
    // still hidden after 59 and shown on the next.
    const int fps = 30;
    for (const Row& row : kRows) {
        const GameRules& r = row.rules;
        // The previous row ended in the games menu, so each game gets a new app with an empty
        // trace and its music not yet stopped.
        Fresh();
        StageCounter::StageIndex = 2;
        Probe& game = Open(row);
        app->RunFrames(1);
        // Gives the game's own source something to play, so that the winner show has a sound to
        // cut off.
        game.PlayLong(runtime().resources().LoadSound("Sounds/Long"));
        runtime().mixer().Commit();  // heard (and recorded) before the mark
        const std::size_t mark = Mark();
        game.WinLastStage();
        app->RunFrames(int(r.winnerShowWait * fps) - 1);
        EXPECT_FALSE(Find("Winner")->activeSelf()) << row.scene;
        app->RunFrames(1);
        rt::SceneObject* winner = Find("Winner");
        ASSERT_TRUE(winner->activeSelf()) << row.scene;
        // "Corner" comes after "Winner" in the scene, so the winner is last only if the show moved
        // it there, where it is drawn over its siblings.
        EXPECT_EQ(winner->GetSiblingIndex(), winner->parent()->childCount() - 1) << row.scene;
        // Games without stage objects never switched "Stage_2", so there it stays visible.
        EXPECT_EQ(Find("Stage_2")->activeSelf(), !r.stageObjects) << row.scene;
        EXPECT_EQ(Events(mark, "sound-stop", "Canvas/Game"), std::vector<std::string>{"Long"});
        EXPECT_EQ(Events(mark, "sound-stop", "Music"), r.stopsMusicPlayer
                                                           ? std::vector<std::string>{"Loop"}
                                                           : std::vector<std::string>{})
            << row.scene;
        // The order counts: the winner's clip starts before the winning sound.
        EXPECT_EQ(Events(mark, "sound-start", "Canvas/Game"),
                  (std::vector<std::string>{"Winner2", "WinGame"}));
        // This second wait runs from the frame on which the winner appeared. One frame short of it
        // the game's scene must still be open, and the next frame brings the menu.
        app->RunFrames(int(r.delayVideoSeconds * fps) - 1);
        EXPECT_EQ(scene(), row.scene);
        app->RunFrames(1);
        EXPECT_EQ(scene(), "GamesMainMenu") << row.scene;
        Reset();
    }
}

}  // namespace
