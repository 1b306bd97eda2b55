#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Trace.h"
#include "platform/Workers.h"
#include "platform/ui/Image.h"
#include "support/TestRuntime.h"

namespace rt {
namespace {

using SceneSwitch = std::pair<long, std::string>;  // frame, scene name

// Runs `update` every frame.
class Director : public Component {
  public:
    void Update() override {
        if (update) update();
    }
    std::function<void()> update;
};

// Counts its updates.
class Marker : public Component {
  public:
    void Update() override { ++updates; }
    int updates = 0;
};

// Holds the text assets its layout names.
class Holder : public Component {
  public:
    static void Describe(TypeBuilder<Holder>& t) { t.Field("texts", &Holder::texts); }
    std::vector<Asset<TextAsset>> texts;
};

class ScenesTest : public ::testing::Test {
  protected:
    ScenesTest() { WriteScenes(); }

    void WriteScenes() {
        app.runtime().registry().Register<Marker>("Marker");
        app.WriteContent("Scenes/Build.json", R"({"scenes": [
            "Scenes/Title.json", "Scenes/Play.json", "Levels/Deep/Bonus.v2.json"]})");
        app.WriteContent(
            "Scenes/Title.json",
            R"({"objects": [{"name": "TitleRoot", "components": [{"type": "Marker"}]}]})");
        app.WriteContent(
            "Scenes/Play.json",
            R"({"objects": [{"name": "PlayRoot", "components": [{"type": "Marker"}]}]})");
    }
    // Boots into Title with a persistent director.
    Director* Boot() {
        SceneObject* holder = app.runtime().tree().CreateObject("Director");
        holder->DontDestroyOnLoad();
        Director* director = holder->AddComponent<Director>();
        app.runtime().Boot();
        return director;
    }
    SceneManager& scenes() { return app.runtime().scenes(); }
    std::vector<SceneSwitch> Switches() {
        std::vector<SceneSwitch> out;
        for (const TraceEvent& e : app.runtime().trace().events())
            if (e.kind == "scene") out.emplace_back(e.frame, e.data.value("name", ""));
        return out;
    }

    TestRuntime app;
};

TEST(SceneNames, AreThePartBetweenTheLastSlashAndTheLastDot) {
    const std::pair<std::string, std::string> cases[] = {
        {"Scenes/MainMenu.json", "MainMenu"},
        {"MainMenu.json", "MainMenu"},
        {"Scenes/MainMenu", "MainMenu"},
        {"Levels/Deep/Bonus.v2.json", "Bonus.v2"},
        {"Old.Scenes/Quiz", "Quiz"},  // a dot before the last slash is not an extension
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(SceneManager::SceneNameFromPath(path), name) << path;
}

TEST_F(ScenesTest, TheBuildListNamesTheScenes) {
    scenes().LoadBuildList();
    EXPECT_EQ(scenes().sceneCountInBuildSettings(), 3);
    EXPECT_EQ(scenes().GetScenePathByBuildIndex(0), "Scenes/Title.json");
    EXPECT_EQ(scenes().GetScenePathByBuildIndex(2), "Levels/Deep/Bonus.v2.json");
    EXPECT_EQ(scenes().GetScenePathByBuildIndex(3), "");
    EXPECT_EQ(scenes().GetScenePathByBuildIndex(-1), "");
    EXPECT_TRUE(scenes().IsInBuild("Play"));
    EXPECT_TRUE(scenes().IsInBuild("Bonus.v2"));
    EXPECT_FALSE(scenes().IsInBuild("Scenes/Play"));
    EXPECT_FALSE(scenes().IsInBuild("play"));

    // Booting without an argument goes to the first scene.
    app.runtime().Boot();
    EXPECT_EQ(scenes().activeSceneName(), "Title");
    EXPECT_NE(app.Find("TitleRoot"), nullptr);
}

TEST(SceneBuildList, AMissingListIsAnErrorAndBootGoesNowhere) {
    TestRuntime app;
    app.runtime().Boot();
    EXPECT_EQ(app.runtime().scenes().sceneCountInBuildSettings(), 0);
    EXPECT_EQ(app.runtime().scenes().activeSceneName(), "");
    bool named = false;
    for (const LogLine& line : app.runtime().log().lines())
        named = named || line.text.find("Scenes/Build") != std::string::npos;
    EXPECT_TRUE(named);
    app.RunFrames(2);
}

TEST_F(ScenesTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    Director* director = Boot();
    app.RunFrames(1);
    std::vector<std::string> during;
    director->update = [&] {
        if (app.runtime().time().frameCount() != 2) return;
        scenes().LoadScene("Play");
        during.push_back(scenes().activeSceneName());
        during.push_back(app.Find("TitleRoot") ? "title objects" : "no title objects");
        during.push_back(app.Find("PlayRoot") ? "play objects" : "no play objects");
    };
    app.RunFrames(1);
    EXPECT_EQ(during, (std::vector<std::string>{"Title", "title objects", "no play objects"}));
    EXPECT_EQ(scenes().activeSceneName(), "Play");
    EXPECT_EQ(app.Find("TitleRoot"), nullptr);
    SceneObject* play = app.Find("PlayRoot");
    ASSERT_NE(play, nullptr);
    // The new scene has started in the frame of the switch, before it is
    // first drawn; it is updated from the next frame on.
    EXPECT_TRUE(play->GetComponent<Marker>()->awoken());
    EXPECT_TRUE(play->GetComponent<Marker>()->started());
    EXPECT_EQ(play->GetComponent<Marker>()->updates, 0);
    EXPECT_EQ(app.Find("Director"), &director->sceneObject());
    EXPECT_EQ(Switches(), (std::vector<SceneSwitch>{{0, "Title"}, {2, "Play"}}));
    app.RunFrames(1);
    EXPECT_EQ(play->GetComponent<Marker>()->updates, 1);

    // The scene that is running can be loaded again: a fresh copy.
    Ref<SceneObject> old = play->ref();
    scenes().LoadScene("Play");
    app.RunFrames(1);
    EXPECT_FALSE(old);
    EXPECT_NE(app.Find("PlayRoot"), nullptr);
    EXPECT_EQ(Switches().back(), (SceneSwitch{4, "Play"}));
}

TEST_F(ScenesTest, AnUnknownSceneIsAnErrorAndNothingSwitches) {
    Boot();
    scenes().LoadScene("Nowhere");
    EXPECT_TRUE(app.LoggedError("Nowhere"));
    std::shared_ptr<AsyncOperation> op = scenes().LoadSceneAsync("Elsewhere");
    EXPECT_TRUE(app.LoggedError("Elsewhere"));
    app.RunFrames(10);
    EXPECT_EQ(scenes().activeSceneName(), "Title");
    EXPECT_NE(app.Find("TitleRoot"), nullptr);
    EXPECT_EQ(Switches().size(), 1u);
    // The asynchronous load is over at once, and says it failed.
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->progress(), 0.0f);
}

TEST_F(ScenesTest, AsyncLoadProgressesAndWaitsForActivation) {
    app.SetAsyncLoadSeconds(0.3);  // 9 frames; the app restarts on the same content
    Boot();
    std::shared_ptr<AsyncOperation> op = scenes().LoadSceneAsync("Play");
    op->allowSceneActivation = false;
    std::vector<float> progress;
    for (int frame = 1; frame <= 12; ++frame) {
        app.RunFrames(1);
        progress.push_back(op->progress());
    }
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f,
                              0.7f, 0.8f, 0.9f, 0.9f, 0.9f, 0.9f};
    ASSERT_EQ(progress.size(), std::size(expected));
    for (std::size_t i = 0; i < progress.size(); ++i)
        EXPECT_NEAR(progress[i], expected[i], 1e-5) << "frame " << i + 1;
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Title");
    EXPECT_NE(app.Find("TitleRoot"), nullptr);

    op->allowSceneActivation = true;
    app.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().activeSceneName(), "Play");
    EXPECT_EQ(app.Find("TitleRoot"), nullptr);

    // Allowed from the start it switches at the end of the frame it is loaded in.
    std::shared_ptr<AsyncOperation> back = scenes().LoadSceneAsync("Title");
    app.RunFrames(8);
    EXPECT_EQ(scenes().activeSceneName(), "Play");
    EXPECT_FALSE(back->isDone());
    app.RunFrames(1);
    EXPECT_TRUE(back->isDone());
    EXPECT_EQ(Switches(), (std::vector<SceneSwitch>{{0, "Title"}, {13, "Play"}, {22, "Title"}}));
}

// Content that arrives after the start (a browser's page) holds every switch
// back until all of it is here: a load's progress is the share that has
// come, and a switch asked for at once waits too.
TEST_F(ScenesTest, SwitchesWaitForTheContentToArrive) {
    for (bool byWork : {false, true}) {
        SCOPED_TRACE(byWork ? "by work" : "on the clock");
        float arrived = 0.25f;
        app.SetAsyncLoadByWork(byWork);
        app.SetContentArrived([&arrived] { return arrived; });
        Boot();
        std::shared_ptr<AsyncOperation> op = scenes().LoadSceneAsync("Play");
        app.RunFrames(5);
        EXPECT_NEAR(op->progress(), 0.9f * 0.25f, 1e-5);
        arrived = 0.5f;
        app.RunFrames(5);
        EXPECT_NEAR(op->progress(), 0.9f * 0.5f, 1e-5);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(scenes().activeSceneName(), "Title");

        // Once it is all here the load gathers its work and goes on.
        arrived = 1;
        app.RunFrames(1);
        app.runtime().workers().WaitIdle();
        app.RunFrames(9);
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(scenes().activeSceneName(), "Play");
        EXPECT_NE(app.Find("PlayRoot"), nullptr);

        arrived = 0.75f;
        scenes().LoadScene("Title");
        app.RunFrames(3);
        EXPECT_EQ(scenes().activeSceneName(), "Play");
        arrived = 1;
        app.RunFrames(1);
        EXPECT_EQ(scenes().activeSceneName(), "Title");
        EXPECT_FALSE(app.LoggedError(""));
    }
}

TEST_F(ScenesTest, ASwitchFreesWhatOnlyTheOldSceneUsed) {
    app.runtime().registry().Register<Holder>("Holder");
    for (const char* name : {"Both", "TitleOnly", "PlayOnly", "Kept"})
        app.WriteContent(std::string("Texts/") + name + ".txt", name);
    auto scene = [](const std::string& root, const std::string& texts) {
        return R"({"objects": [{"name": ")" + root +
               R"(", "components": [{"type": "Holder", "texts": [)" + texts + "]}]}]}";
    };
    app.WriteContent("Scenes/Title.json", scene("TitleRoot", R"("Texts/Both", "Texts/TitleOnly")"));
    app.WriteContent("Scenes/Play.json", scene("PlayRoot", R"("Texts/Both", "Texts/PlayOnly")"));
    Boot();
    ResourceStore& store = app.runtime().resources();
    std::weak_ptr<const TextAsset> both = store.LoadText("Texts/Both");
    std::weak_ptr<const TextAsset> titleOnly = store.LoadText("Texts/TitleOnly");
    // Held by a process-wide record (here: the test) it survives any switch.
    Asset<TextAsset> kept = store.LoadText("Texts/Kept");
    app.RunFrames(1);

    scenes().LoadScene("Play");
    app.RunFrames(2);
    ASSERT_EQ(scenes().activeSceneName(), "Play");
    app.runtime().workers().WaitIdle();  // the last handles go on a worker
    EXPECT_TRUE(titleOnly.expired());
    ASSERT_FALSE(both.expired());
    EXPECT_EQ(store.LoadText("Texts/Both"), both.lock());  // not decoded again
    EXPECT_EQ(store.LoadText("Texts/Kept"), kept);
    EXPECT_EQ(store.heldCount(), 4u);  // the two of Play, the layout, and Kept again
}

// Loads every picture of its folder when it starts, and says so in advance.
class Album : public Component {
  public:
    static void Describe(TypeBuilder<Album>& t) {
        t.Field("folder", &Album::folder).Prefetch([](const json& fields, AssetNeeds& needs) {
            needs.Folder(AssetKind::Picture, AssetNeeds::Text(fields, "folder", ""));
        });
    }
    void Start() override { pictures = runtime().resources().LoadAllPictures(folder); }
    std::string folder;
    std::vector<Asset<Picture>> pictures;
};

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), std::size_t(size));
}

// A scene whose pictures: one named by its layout, shown; one on an
// inactive object; two its album loads.
class BackgroundLoadTest : public ScenesTest {
  protected:
    BackgroundLoadTest() {
        app.runtime().registry().Register<Album>("Album");
        const std::uint8_t pixels[16] = {255, 0, 0,   255, 0, 255, 0, 255,
                                         0,   0, 255, 255, 9, 9,   9, 9};
        stbi_write_png_to_func(AppendBytes, &png, 2, 2, 4, pixels, 8);
        for (const char* file : {"Pics/Cover.png", "Pics/Aside.png", "Album/a.png", "Album/b.png"})
            app.WriteContent(file, png);
        app.WriteContent("Scenes/Play.json", R"({"objects": [
            {"name": "PlayRoot", "components": [{"type": "Image", "picture": "Pics/Cover"},
                                                {"type": "Album", "folder": "Album"}]},
            {"name": "Aside", "active": false,
             "components": [{"type": "Image", "picture": "Pics/Aside"}]}]})");
    }
    // After the work, the files are spoilt: what the scene gets now is what
    // the load decoded before.
    void SpoilPictures() {
        for (const char* file : {"Pics/Cover.png", "Pics/Aside.png", "Album/a.png", "Album/b.png"})
            app.WriteContent(file, "spoilt");
    }
    // What the new scene got, though its files were spoilt by the switch.
    void ExpectBuiltFromTheLoad() {
        ASSERT_EQ(scenes().activeSceneName(), "Play");
        auto* cover = app.Find("PlayRoot")->GetComponent<Image>();
        ASSERT_NE(cover->picture(), nullptr);
        EXPECT_EQ(cover->picture()->name, "Cover");
        EXPECT_NE(app.Find("Aside")->GetComponent<Image>()->picture(), nullptr);
        EXPECT_EQ(app.Find("PlayRoot")->GetComponent<Album>()->pictures.size(), 2u);
        for (const LogLine& line : app.runtime().log().lines())
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
    std::string png;
};

TEST_F(BackgroundLoadTest, OnTheClockTheWorkIsDoneBesideTheFramesAndTheSwitchFrameIsExact) {
    app.SetAsyncLoadSeconds(0.3);
    Boot();
    auto op = scenes().LoadSceneAsync("Play");
    app.RunFrames(2);
    app.runtime().workers().WaitIdle();
    SpoilPictures();
    app.RunFrames(6);
    EXPECT_EQ(scenes().activeSceneName(), "Title");
    app.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Switches().back(), (SceneSwitch{9, "Play"}));
    ExpectBuiltFromTheLoad();
}

TEST_F(BackgroundLoadTest, OnTheClockASwitchThatComesFirstWaitsForTheWork) {
    // No time at all: the switch comes at the end of the first frame, and the
    // work not done by then is done before it, whatever the threads got to.
    app.SetAsyncLoadSeconds(0);
    Boot();
    scenes().LoadSceneAsync("Play");
    app.RunFrames(1);
    EXPECT_EQ(Switches().back(), (SceneSwitch{1, "Play"}));
    ExpectBuiltFromTheLoad();
}

TEST_F(BackgroundLoadTest, ByWorkProgressFollowsTheWorkAndTheShownPicturesArePreparedFirst) {
    app.SetAsyncLoadByWork(true);
    std::vector<std::string> offered;
    std::size_t readyPerFrame = 0;
    scenes().SetPreparePictures([&](const std::vector<Asset<Picture>>& pictures) {
        offered.clear();
        for (const auto& picture : pictures) offered.push_back(picture->name);
        std::sort(offered.begin(), offered.end());
        readyPerFrame = std::min(pictures.size(), readyPerFrame + 1);
        return readyPerFrame;
    });
    Boot();
    auto op = scenes().LoadSceneAsync("Play");
    op->allowSceneActivation = false;
    app.runtime().workers().WaitIdle();
    SpoilPictures();
    // Decoded: the shown pictures (not the inactive object's) are prepared one a frame.
    std::vector<float> progress;
    for (int frame = 0; frame < 5; ++frame) {
        app.RunFrames(1);
        progress.push_back(op->progress());
    }
    EXPECT_EQ(offered, (std::vector<std::string>{"Cover", "a", "b"}));
    ASSERT_EQ(progress.size(), 5u);
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], progress[i + 1]);
    EXPECT_LT(progress[1], 0.9f);
    EXPECT_FLOAT_EQ(progress[2], 0.9f);
    EXPECT_EQ(scenes().activeSceneName(), "Title") << "held back";
    op->allowSceneActivation = true;
    app.RunFrames(1);
    EXPECT_TRUE(op->isDone());
    ExpectBuiltFromTheLoad();
}

TEST_F(BackgroundLoadTest, ASwitchAtOnceCancelsAPendingLoad) {
    app.SetAsyncLoadSeconds(0.3);
    Boot();
    auto op = scenes().LoadSceneAsync("Play");
    scenes().LoadScene("Title");
    app.RunFrames(20);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Title");
    EXPECT_EQ(Switches().size(), 2u);
}

}  // namespace
}  // namespace rt
