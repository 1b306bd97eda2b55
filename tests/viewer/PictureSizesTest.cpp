// The content pack's pictures are made no larger than the screens draw them
// on a 1920x1080 screen: every picture an Image shows, on the menus (in both
// view modes) and on the animal screen of every category (with its
// photograph open full screen), against the largest rectangle it is drawn in
// there (fitted, where the picture keeps its aspect). Other shapes may draw
// a picture larger (the animal's place grows on a squarer or upright screen).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "menus/MainMenu.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/ui/Image.h"
#include "support/GeometryCheck.h"
#include "support/TestRuntime.h"
#include "viewer/Photograph.h"

namespace {

struct Drawn {
    float width = 0, height = 0;
};

// A picture by its name and size: the same picture in both runs of the app.
using Key = std::tuple<std::string, int, int>;

class PictureSizesTest : public ::testing::Test {
  protected:
    std::map<Key, Drawn> largest;

    void TearDown() override { Utility::AnimalCategorySelectedMainMenu = Category::None; }

    void Record(TestRuntime& app) {
        for (const rt::Image* image : app.runtime().tree().FindObjectsOfType<rt::Image>(true)) {
            const rt::Picture* picture = image->picture().get();
            if (!picture || picture->width <= 0 || picture->height <= 0) continue;
            const rt::Rect rect = image->sceneObject().ScreenRect();
            float width = rect.width, height = rect.height;
            if (image->preserveAspect) {
                const float fit = std::min(width / picture->width, height / picture->height);
                width = picture->width * fit;
                height = picture->height * fit;
            }
            Drawn& drawn = largest[{picture->name, picture->width, picture->height}];
            drawn.width = std::max(drawn.width, width);
            drawn.height = std::max(drawn.height, height);
        }
    }
    // Runs `frames` frames, looking every five (the screens animate in).
    void Watch(TestRuntime& app, int frames) {
        for (int i = 0; i < frames; i += 5) {
            app.RunFrames(5);
            Record(app);
        }
    }
};

TEST_F(PictureSizesTest, NoPictureIsLargerThanTheLargestPlaceItIsDrawnInOn16x9) {
    TestRuntime app(ProjectContent());
    app.host().device().SetScreenSize({1920, 1080});
    rt::Runtime& runtime = app.runtime();
    runtime.Boot("MainMenu");
    Watch(app, 30);
    // The mode not chosen is drawn smaller: the photograph mode chosen too.
    runtime.tree().FindObjectOfType<MainMenu>()->Photograph_Clicked();
    Watch(app, 30);
    runtime.scenes().LoadSceneNow("GamesMainMenu");
    Watch(app, 30);
    for (int category = int(Category::PetHouse); category <= int(Category::Insects); ++category) {
        Utility::AnimalCategorySelectedMainMenu = Category(category);
        runtime.scenes().LoadSceneNow("Animals");
        Watch(app, 10);
        Photograph* photograph = runtime.tree().FindObjectOfType<Photograph>(true);
        ASSERT_NE(photograph, nullptr);
        photograph->ViewPhotographButton();
        photograph->FullscreenPhotograph();
        Watch(app, 10);
    }
    // Views, catalogue, letters, backgrounds, buttons, photographs at least.
    ASSERT_GT(largest.size(), 100u);
    for (const auto& [key, drawn] : largest) {
        const auto& [name, width, height] = key;
        SCOPED_TRACE(name);
        // A little room for the scale animations (the letter bounces to 1.08).
        EXPECT_LE(width, drawn.width * 1.1f + 1);
        EXPECT_LE(height, drawn.height * 1.1f + 1);
    }
}

// Where a picture has ink (alpha above a faint shadow's).
struct Ink {
    int x0, y0, x1, y1;
};
Ink InkOf(const rt::Picture& picture) {
    Ink ink{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixels[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4 +
                               3] > 24) {
                ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1),
                       std::max(ink.y1, y + 1)};
            }
    return ink;
}

// On the animal screen of every shape, the panel's picture box is at least a
// third of the screen tall; each view picture is the animal with little
// empty margin, fitted to that box, and stands at least a third of the
// reference screen's height (1080) tall. The pictures are made for the box
// of a 1920x1080 screen: drawn there at their own size, elsewhere as large
// or larger.
TEST_F(PictureSizesTest, EveryViewPictureFillsItsPanelWithTheAnimalStandingLarge) {
    std::map<std::string, Ink> inks;  // by picture name, measured once
    for (const DeviceShape& shape : DeviceShapes()) {
        SCOPED_TRACE(shape.name);
        TestRuntime app(ProjectContent());
        app.host().device().SetScreenSize(shape.pixels);
        rt::Runtime& runtime = app.runtime();
        runtime.Boot("MainMenu");
        const float third = runtime.screen().size().y / 3;
        int views = 0;
        for (int category = int(Category::PetHouse); category <= int(Category::Insects);
             ++category) {
            Utility::AnimalCategorySelectedMainMenu = Category(category);
            runtime.scenes().LoadSceneNow("Animals");
            app.RunFrames(2);
            rt::SceneObject* panels = runtime.tree().Find("SnapContent");
            ASSERT_NE(panels, nullptr);
            for (const auto& panel : panels->children()) {
                // The box of the first view: the others are hidden copies of it.
                const rt::Rect box = panel->GetChild(0)->ScreenRect();
                EXPECT_GE(box.height, third) << panel->name();
                for (const auto& shown : panel->children()) {
                    const rt::Image* image = shown->GetComponent<rt::Image>();
                    if (!image || !image->picture()) continue;
                    const rt::Picture& picture = *image->picture();
                    SCOPED_TRACE(picture.name);
                    ++views;
                    const float fit =
                        std::min(box.width / picture.width, box.height / picture.height);
                    if (shape.pixels == rt::Vector2{1920, 1080})
                        EXPECT_NEAR(fit, 1, 0.01f);
                    else
                        EXPECT_GE(fit, 0.99f);
                    auto found = inks.find(picture.name);
                    if (found == inks.end())
                        found = inks.emplace(picture.name, InkOf(picture)).first;
                    const Ink& ink = found->second;
                    EXPECT_GE((ink.y1 - ink.y0) * fit, 1080 / 3.0f);
                    EXPECT_GE(std::max(float(ink.x1 - ink.x0) / picture.width,
                                       float(ink.y1 - ink.y0) / picture.height),
                              0.93f);
                }
            }
        }
        EXPECT_GT(views, 180);
    }
}

}  // namespace
