/*
 * Pins down how Singleton finds, creates and gives up its component. Instance takes one that is
 * already in the runtime's tree, and otherwise creates it on a persistent object named after
 * kTypeName. After a shutdown it gives null and logs a warning instead of creating another.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "foundation/Singleton.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "support/TestRuntime.h"

namespace {

class Score : public Singleton<Score> {
  public:
    static constexpr const char* kTypeName = "Score";
    int points = 0;
};

// A kind of its own: quitting marks it for the rest of the process.
class QuitScore : public Singleton<QuitScore> {
  public:
    static constexpr const char* kTypeName = "QuitScore";
};

TEST(Singleton, IsCreatedOnceOnAnObjectThatSurvivesSceneSwitches) {
    TestRuntime app;
    WriteScenes(app, {{"A", nlohmann::json::array()}, {"B", nlohmann::json::array()}});
    app.runtime().Boot("A");
    Score* score = Score::Instance(app.runtime());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->sceneObject().name(), "Score (Singleton)");
    EXPECT_TRUE(score->sceneObject().persistent());
    score->points = 7;

    app.runtime().scenes().LoadScene("B");
    // The switch needs this frame; without it the checks below would still run in scene A.
    app.RunFrames(1);
    EXPECT_EQ(Score::Instance(app.runtime()), score);
    EXPECT_EQ(Score::Instance(app.runtime())->points, 7);
    EXPECT_EQ(app.runtime().tree().FindObjectsOfType<Score>(true).size(), 1u);
}

TEST(Singleton, TakesAnExistingOneInsteadOfCreating) {
    TestRuntime app;
    Score* existing = app.runtime().tree().CreateObject("Board")->AddComponent<Score>();
    EXPECT_EQ(Score::Instance(app.runtime()), existing);
    EXPECT_EQ(app.Find("Score (Singleton)"), nullptr);
}

TEST(Singleton, AFreshAppGetsAFreshOne) {
    TestRuntime first;
    Score::Instance(first.runtime())->points = 3;
    // Both apps are alive at once, so 0 points below, not 3, show that the first app's component
    // is not handed to the second.
    TestRuntime second;
    Score* score = Score::Instance(second.runtime());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->points, 0);
    EXPECT_EQ(&score->runtime(), &second.runtime());
}

TEST(Singleton, IsGoneOnceTheAppQuits) {
    TestRuntime app;
    app.runtime().tree().CreateObject("Quit")->AddComponent<QuitScore>();
    // The component is in the tree beforehand, so the shutdown meets a live one of this type.
    app.runtime().Shutdown();
    EXPECT_TRUE(QuitScore::ShuttingDown());
    EXPECT_EQ(QuitScore::Instance(app.runtime()), nullptr);
    EXPECT_EQ(app.runtime().log().lines().back().level, rt::LogLevel::Warning);
}

}  // namespace
