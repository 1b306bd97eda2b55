// Backgrounds loaded on demand: a screen holds the pictures of the
// backgrounds that show, and lets go of the others.

#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/Workers.h"
#include "platform/ui/Image.h"
#include "support/TestContent.h"
#include "support/TestRuntime.h"
#include "viewer/BackgroundManager.h"

namespace {

class BackgroundsOnDemandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"Farm", "Sea", "Sky"})
            app.WriteContent(std::string("Backs/") + name + ".png", TestPng());
    }
    void Build() {
        app.BuildLayout(R"({"objects": [{"name": "Backgrounds", "rect": {"size": [100, 100]},
            "components": [{"type": "BackgroundManager", "folder": "Backs"}], "children": [
              {"name": "Farm", "active": false, "components": [{"type": "Image"}]},
              {"name": "Sea", "active": false, "components": [{"type": "Image"}]},
              {"name": "Sky", "active": false, "components": [{"type": "Image"}]},
              {"name": "Lost", "active": false, "components": [{"type": "Image"}]}]}]})");
        app.RunFrames(1);
    }
    BackgroundManager& manager() {
        return *app.Find("Backgrounds")->GetComponent<BackgroundManager>();
    }
    rt::SceneObject& child(const char* name) { return *manager().GetBackground(name); }
    bool HasPicture(const char* name) {
        return child(name).GetComponent<rt::Image>()->picture() != nullptr;
    }
    TestRuntime app;
};

TEST_F(BackgroundsOnDemandTest, OnlyTheBackgroundsThatShowHoldTheirPictures) {
    Build();
    manager().SetBackground("Farm");
    EXPECT_TRUE(HasPicture("Farm"));
    EXPECT_FALSE(HasPicture("Sea"));

    // Headless, a picture asked for is there at once.
    ASSERT_TRUE(manager().Prepare(child("Sea")));
    child("Sea").SetActive(true);
    child("Sea").SetAsLastSibling();
    std::weak_ptr<const rt::Picture> farm = child("Farm").GetComponent<rt::Image>()->picture();
    manager().HideBelow(child("Sea"));
    EXPECT_FALSE(child("Farm").activeSelf());
    EXPECT_FALSE(HasPicture("Farm"));
    EXPECT_TRUE(farm.expired());  // the store did not keep it either
    EXPECT_TRUE(HasPicture("Sea"));

    // A background without a picture file shows nothing and says nothing.
    EXPECT_TRUE(manager().Prepare(child("Lost")));
    EXPECT_FALSE(HasPicture("Lost"));

    manager().SetBackground("Sky");
    EXPECT_TRUE(HasPicture("Sky"));
    EXPECT_FALSE(HasPicture("Sea"));
}

TEST_F(BackgroundsOnDemandTest, InTheWindowAPictureIsDecodedBesideTheFrames) {
    app.SetAsyncLoadByWork(true);
    Build();
    EXPECT_FALSE(manager().Prepare(child("Sea")));  // asked for; on its way
    app.runtime().workers().WaitIdle();
    EXPECT_TRUE(manager().Prepare(child("Sea")));
    EXPECT_TRUE(HasPicture("Sea"));
    EXPECT_FALSE(HasPicture("Sky"));
}

}  // namespace
