/*
 * Checks the life of the one background music player: it starts with its scene, survives scene
 * loads, and ends at a timed check once another scene is active. The fixture writes two small
 * scenes and a sound file, and the tests boot and switch between them. Results are read from the
 * player's shared instance and from the sound events in the trace, whose count tells a restart
 * from music that went on. Volume and mute are stored before booting, so that the player finds
 * them when it starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SceneFixture.h"
#include "foundation/BGMusic.h"
#include "foundation/PlayerPrefsData.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Sound.h"
#include "platform/Trace.h"
#include "support/TestRuntime.h"

namespace {

using nlohmann::json;

// Scene A plays music, scene B is another screen. Frames are a twentieth of
// a second so that check times fall on frames.
class BGMusicTest : public ::testing::Test {
  protected:
    BGMusicTest() {
        app.host().frameTime = 0.05;
        std::filesystem::create_directories(app.contentRoot() / "Sounds");
        std::filesystem::copy_file(std::filesystem::path(ANIMALS_TEST_DATA) / "resources/tone.ogg",
                                   app.contentRoot() / "Sounds/Music.ogg");
        WriteScenes(app, {{"A", json::parse(R"([
                              {"name": "Music",
                               "components": [{"type": "BGMusic", "BGSound": "Sounds/Music"}]},
                              {"name": "Screen"}
                          ])")},
                          {"B", json::parse(R"([{"name": "Other"}])")}});
    }

    std::vector<rt::TraceEvent> Events(const std::string& kind) {
        std::vector<rt::TraceEvent> out;
        for (const rt::TraceEvent& e : app.runtime().trace().events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The load takes effect in the frame run after it, so a switch costs one frame of 0.05 s; the
    // timed test below allows for that.
    void Switch(const std::string& scene) {
        app.runtime().scenes().LoadScene(scene);
        app.RunFrames(1);
        ASSERT_EQ(app.runtime().scenes().activeSceneName(), scene);
    }
    rt::SoundSource* Source() {
        BGMusic* player = BGMusic::Instance();
        return player ? player->sceneObject().GetComponent<rt::SoundSource>() : nullptr;
    }

    TestRuntime app;
};

TEST_F(BGMusicTest, ThePlayerLoopsItsMusicAtTheStoredVolumeAndOutlivesItsScene) {
    PlayerPrefsData(app.runtime().settings()).SetVolumeControl(0.8f);
    app.runtime().Boot("A");
    BGMusic* player = BGMusic::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->sceneObject().persistent());
    rt::SoundSource* source = Source();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(player->BGSound, nullptr);
    EXPECT_EQ(source->clip(), player->BGSound);
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    app.RunFor(3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Events("sound-start").size(), 1u);
}

TEST_F(BGMusicTest, StoredMuteMeansNoPlayerAndNoSound) {
    PlayerPrefsData(app.runtime().settings()).SetMusicMute(true);
    app.runtime().Boot("A");
    app.RunFor(2);
    EXPECT_EQ(BGMusic::Instance(), nullptr);
    // The object itself stays in the scene; it just never gets a sound source.
    EXPECT_EQ(app.Find("Music")->GetComponent<rt::SoundSource>(), nullptr);
    EXPECT_TRUE(Events("sound-start").empty());
    BGMusic::StopMusic();  // no source: nothing happens
}

TEST_F(BGMusicTest, ReloadingTheSceneKeepsOnePlayerAndTheMusicGoesOn) {
    app.runtime().Boot("A");
    BGMusic* player = BGMusic::Instance();
    app.RunFor(0.5);
    for (int reload = 0; reload < 3; ++reload) {
        // Each reload brings another Music object with its own player, which has to give way to
        // the surviving one. A round takes 0.65 s, so checks at 1.0, 1.3 and later fall between
        // the reloads.
        Switch("A");
        app.RunFor(0.6);  // past the checks of the player
    }
    EXPECT_EQ(BGMusic::Instance(), player);
    EXPECT_EQ(app.runtime().tree().FindObjectsOfType<BGMusic>(true).size(), 1u);
    EXPECT_EQ(app.runtime().tree().FindObjectsOfType<rt::SoundSource>(true).size(), 1u);
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Events("sound-start").size(), 1u);
    EXPECT_TRUE(Events("sound-stop").empty());
}

TEST_F(BGMusicTest, SwitchingAwayEndsTheMusicAtTheNextCheck) {
    // Checks run 1 s after the player starts and every 0.3 s after that.
    struct Case {
        double switchAfter;  // seconds the music played before the switch
        double stopAt;       // the check that ends it
    };
    // A switch at 1.0 falls on the first check, which does not end the music yet, so it lasts
    // until 1.3.
    for (const Case& c : {Case{0.2, 1.0}, Case{0.95, 1.0}, Case{1.0, 1.3}, Case{1.45, 1.6}}) {
        SCOPED_TRACE(testing::Message() << "switch after " << c.switchAfter << " s");
        app.Restart();
        app.host().frameTime = 0.05;
        app.runtime().Boot("A");
        const double started = app.runtime().time().time();
        // One frame less, because Switch runs the last one: for 0.2 that is 0.15 + 0.05. The run
        // after the switch ends one frame past the check, at 1.05 for a check at 1.0.
        app.RunFor(c.switchAfter - 0.05);
        Switch("B");
        ASSERT_NE(BGMusic::Instance(), nullptr) << "the music goes on until the check";
        app.RunFor(c.stopAt - c.switchAfter + 0.05);
        EXPECT_EQ(BGMusic::Instance(), nullptr);
        auto stops = Events("sound-stop");
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_NEAR(stops[0].time - started, c.stopAt, 1e-6);
    }
}

TEST_F(BGMusicTest, ComingBackAfterTheMusicEndedStartsANewPlayer) {
    app.runtime().Boot("A");
    Switch("B");
    // Past the first check at 1 s, so the old player is gone and scene A has to bring a new one,
    // seen below as a second start.
    app.RunFor(1.5);
    EXPECT_EQ(BGMusic::Instance(), nullptr);
    Switch("A");
    ASSERT_NE(BGMusic::Instance(), nullptr);
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(Events("sound-start").size(), 2u);
}

TEST_F(BGMusicTest, StopMusicSilencesTheSharedSourceButKeepsThePlayer) {
    app.runtime().Boot("A");
    BGMusic::StopMusic();
    EXPECT_FALSE(Source()->isPlaying());
    // Long enough for several checks: with scene A still active they neither remove the player nor
    // start the music again.
    app.RunFor(2);
    EXPECT_NE(BGMusic::Instance(), nullptr);
    EXPECT_FALSE(Source()->isPlaying());
}

TEST_F(BGMusicTest, APlayerWhoseObjectHasASoundAlreadyPlaysNothingItself) {
    WriteScenes(app, {{"A", json::parse(R"([
                          {"name": "Music",
                           "components": [{"type": "SoundSource"},
                                          {"type": "BGMusic", "BGSound": "Sounds/Music"}]}
                      ])")},
                      {"B", json::parse(R"([{"name": "Other"}])")}});
    // The source stands before the player in the component list, so the player finds it there and
    // adds none of its own, which the count of one confirms.
    app.runtime().Boot("A");
    ASSERT_NE(BGMusic::Instance(), nullptr);
    EXPECT_EQ(app.runtime().tree().FindObjectsOfType<rt::SoundSource>(true).size(), 1u);
    EXPECT_TRUE(Events("sound-start").empty());
    // Without the checks, the player stays after a switch.
    Switch("B");
    app.RunFor(2);
    EXPECT_NE(BGMusic::Instance(), nullptr);
}

}  // namespace
