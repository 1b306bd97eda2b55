// The catalogue sidebar and the backgrounds of the cartoon screen, on its
// real layout: what the catalogue pictures and view folders give, the
// preselected animal and the background rules (each background's picture
// loaded when it is shown and let go once it is covered).

#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/BackgroundManager.h"

namespace {

class CatalogueTest : public ViewerFixture {
  protected:
    AnimalSidebar& sidebar() { return On<AnimalSidebar>("AnimalSidebar"); }
    BackgroundManager& backgrounds() { return On<BackgroundManager>("Backgrounds"); }
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
    std::vector<std::string> ChildNames(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& child : Get(path).children()) names.push_back(child->name());
        return names;
    }
    float BackgroundAlpha(const std::string& name) {
        return On<rt::Image>("Backgrounds/" + name).color().a;
    }
    // The active backgrounds, bottom to top.
    std::vector<std::string> ActiveBackgrounds() {
        std::vector<std::string> names;
        for (const auto& child : Get("Backgrounds").children())
            if (child->activeSelf()) names.push_back(child->name());
        return names;
    }
    // The backgrounds holding a picture (loaded from the layout's folder as
    // they are shown), bottom to top, by the picture's name.
    std::vector<std::string> LoadedBackgrounds() {
        std::vector<std::string> names;
        for (const auto& child : Get("Backgrounds").children())
            if (std::string name = PictureOf("Backgrounds/" + child->name()); !name.empty())
                names.push_back(name);
        return names;
    }
};

TEST_F(CatalogueTest, EveryCataloguePictureGivesAButtonAnEntryAndAPanel) {
    Open("Animals");
    EXPECT_EQ(sidebar().AnimalsList, (std::vector<std::string>{"Lion", "Zebra", "Ant"}));
    EXPECT_EQ(ChildNames("AnimalSidebar/Content"), sidebar().AnimalsList);
    EXPECT_EQ(ChildNames("SnapContent"),
              (std::vector<std::string>{"PanelLion", "PanelZebra", "PanelAnt"}));
    EXPECT_EQ(PictureOf("AnimalSidebar/Content/Zebra"), "02-Zebra");
    EXPECT_TRUE(On<rt::Image>("AnimalSidebar/Content/Zebra").preserveAspect);
    EXPECT_EQ(Get("AnimalSidebar/Content/Zebra").rect.pivot, (rt::Vector2{0.5f, 0}));
    EXPECT_EQ(Get("AnimalSidebar/Content").rect.pivot, (rt::Vector2{0, 0.5f}));
    EXPECT_EQ(Get("AnimalSidebar/Content").rect.anchorMin, (rt::Vector2{1, 0}));

    struct Expected {
        const char* name;
        const char* pattern;
        const char* background;
        int images;
    };
    for (const Expected& e : {Expected{"Lion", "01-Lion_Savanna", "Savanna", 3},
                              Expected{"Zebra", "02-Zebra", "Wild", 1},
                              Expected{"Ant", "03-Ant_Garden", "Garden", 0}}) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(AnimalSidebar::Animals.count(e.name), 1u);
        const Animal& animal = AnimalSidebar::Animals.at(e.name);
        EXPECT_EQ(animal.Name, e.name);
        EXPECT_EQ(animal.NameWithPattern, e.pattern);
        EXPECT_EQ(animal.category, Category::Wild);
        EXPECT_EQ(animal.Background, e.background);
        EXPECT_EQ(animal.ImagesCount, e.images);
    }
    // The catalogue buttons lie side by side and the content holds them all.
    EXPECT_LT(Get("AnimalSidebar/Content/Lion").ScreenRect().x,
              Get("AnimalSidebar/Content/Zebra").ScreenRect().x);
    EXPECT_FALSE(Get("AnimalSidebar/Content/Lion")
                     .ScreenRect()
                     .Overlaps(Get("AnimalSidebar/Content/Zebra").ScreenRect()));
}

TEST_F(CatalogueTest, ViewPicturesFillThePanelFirstOneShown) {
    Open("Animals");
    EXPECT_EQ(ChildNames("PanelLion"),
              (std::vector<std::string>{"Lion", "Lion2[Bottom]", "Lion3_Jungle"}));
    EXPECT_TRUE(Active("PanelLion/Lion"));
    EXPECT_FALSE(Get("PanelLion/Lion2[Bottom]").activeSelf());
    EXPECT_FALSE(Get("PanelLion/Lion3_Jungle").activeSelf());
    EXPECT_EQ(PictureOf("PanelLion/Lion3_Jungle"), "Lion3_Jungle");
    EXPECT_EQ(Get("PanelLion/Lion").rect.pivot.y, 0.5f);
    EXPECT_EQ(Get("PanelLion/Lion2[Bottom]").rect.pivot.y, 0.2f);
    EXPECT_EQ(Get("PanelZebra/Zebra[Top]").rect.pivot.y, 0.8f);
    // Without a view folder the panel keeps the template's picture object.
    EXPECT_EQ(ChildNames("PanelAnt"), (std::vector<std::string>{"AnimalPicture"}));
    EXPECT_EQ(scroller().panels().size(), 3u);
}

TEST_F(CatalogueTest, PivotRuleCountsBottomBeforeTop) {
    EXPECT_EQ(AnimalSidebar::PivotHeightFor("Cat[Top][Bottom]"), 0.2f);
    EXPECT_EQ(AnimalSidebar::PivotHeightFor("Cat[Top]"), 0.8f);
    EXPECT_EQ(AnimalSidebar::PivotHeightFor("Cat_Farm"), 0.5f);
}

TEST_F(CatalogueTest, AReadyMadeTemplateReplacesThePictures) {
    WritePicture("Images/Animals/Cartoons/View/Zebra/Zebra2");
    WriteText("Images/Animals/Cartoons/View/Zebra/zebra[Bottom].json",
              R"({"name": "zebra[Bottom]", "rect": {"size": [50, 50]},
                  "components": [{"type": "Image"}]})");
    Open("Animals");
    EXPECT_EQ(ChildNames("PanelZebra"), (std::vector<std::string>{"Zebra[Bottom]"}));
    rt::SceneObject& picture = Get("PanelZebra/Zebra[Bottom]");
    EXPECT_EQ(picture.rect.pivot.y, 0.2f);
    ASSERT_EQ(picture.childCount(), 1);
    EXPECT_EQ(picture.GetChild(0)->name(), "zebra[Bottom]");
    EXPECT_EQ(AnimalSidebar::Animals.at("Zebra").ImagesCount, 0);
    app.RunFrames(1);
    // Only the made object shows: the picture object's own image is gone.
    EXPECT_EQ(picture.GetComponent<rt::Image>(), nullptr);
}

TEST_F(CatalogueTest, AnimalTapPlaysItsSoundAndCatalogueButtonsShowTheirAnimal) {
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    app.RunFor(3);
    long since = frame();
    Tap("PanelLion/Lion");
    // The click comes with the release, a frame after the press.
    EXPECT_EQ(HeardSince(since), (std::vector<Heard>{{since + 2, "Sound-Lion"}}));

    Tap("AnimalSidebar/Content/Ant");
    EXPECT_EQ(scroller().currentIndex(), 2);
    EXPECT_EQ(Banner(), "Ant");
}

TEST_F(CatalogueTest, TheShownAnimalStandsRaisedAndLargerInTheCatalogue) {
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    const float marked = sidebar().markScale;
    ASSERT_GT(marked, 1);
    auto scales = [&] {
        std::vector<float> out;
        for (const char* name : {"Lion", "Zebra", "Ant"})
            out.push_back(Get(std::string("AnimalSidebar/Content/") + name).localScale.x);
        return out;
    };
    EXPECT_EQ(scales(), (std::vector<float>{marked, 1, 1}));
    // Grown up from its foot: it stands on the same line as the others.
    EXPECT_EQ(Get("AnimalSidebar/Content/Lion").ScreenRect().y,
              Get("AnimalSidebar/Content/Zebra").ScreenRect().y);
    // Every change of the shown animal moves the mark: a step, a catalogue tap.
    Tap("NextButton");
    EXPECT_EQ(scales(), (std::vector<float>{1, marked, 1}));
    app.RunFor(1);
    Tap("AnimalSidebar/Content/Ant");
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, marked}));
}

TEST_F(CatalogueTest, WithoutACategoryTheBirdsAreShown) {
    Utility::AnimalCategorySelectedMainMenu = Category::None;
    WritePicture("Images/Animals/Cartoons/Catalog/Birds/01-Owl_Night");
    Open("Animals");
    EXPECT_EQ(sidebar().animalCategory, Category::Birds);
    EXPECT_EQ(sidebar().AnimalsList, (std::vector<std::string>{"Owl"}));
    EXPECT_EQ(backgrounds().CurrentBackground(), "Birds");
    EXPECT_TRUE(Active("Backgrounds/Birds"));
    EXPECT_FALSE(Active("Backgrounds/Night"));
}

TEST_F(CatalogueTest, APreselectedAnimalIsShownFirstWithItsBackground) {
    Utility::AnimalNameSelectedToView = "Lion";
    Open("Animals");
    EXPECT_EQ(scroller().currentIndex(), 0);
    EXPECT_EQ(backgrounds().CurrentBackground(), "Savanna");
    EXPECT_EQ(Banner(), "Lion");
    EXPECT_TRUE(Utility::AnimalNameSelectedToView.empty());

    Utility::AnimalNameSelectedToView = "Zebra";
    const long since = frame();
    Open("Animals");
    EXPECT_EQ(scroller().currentIndex(), 1);
    EXPECT_EQ(backgrounds().CurrentBackground(), "Wild");
    EXPECT_EQ(Banner(), "Zebra");
    EXPECT_EQ(sidebar().LastClickedAnimal, "Zebra");
    // The screen was opened for a chosen animal: no slide show, and only
    // the chosen animal is heard.
    EXPECT_FALSE(Active("Stop"));
    app.RunFor(2);
    std::vector<Heard> heard = HeardSince(since);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().clip, "Zebra");
}

TEST_F(CatalogueTest, OnlyTheNewBackgroundStaysOnceItsFadeIsDone) {
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    using Names = std::vector<std::string>;
    // Lion (Savanna), Zebra (Wild), Ant (Garden), and a view picture's own
    // background; a change during a fade stacks a third one for a moment.
    struct Step {
        const char* animal;  // shown with SetAnimalInView, or a view picture
        const char* picture;
        Names fading;  // just after the change, bottom to top
        const char* after;
    };
    const Step steps[] = {
        {"Lion", nullptr, {"Wild", "Savanna"}, "Savanna"},
        {"Zebra", nullptr, {"Savanna", "Wild"}, "Wild"},
        {"Ant", nullptr, {"Wild", "Garden"}, "Garden"},
        {"Lion", nullptr, {"Garden", "Savanna"}, "Savanna"},
        {nullptr, "Lion3_Jungle", {"Savanna", "Jungle"}, "Jungle"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.animal ? step.animal : step.picture);
        if (step.animal)
            sidebar().SetAnimalInView(step.animal);
        else
            sidebar().ChangeBGInsideAnimalImages(step.picture);
        EXPECT_EQ(ActiveBackgrounds(), step.fading);
        app.RunFrames(6);
        EXPECT_EQ(ActiveBackgrounds(), step.fading) << "still fading";
        EXPECT_EQ(LoadedBackgrounds(), step.fading) << "still fading";
        app.RunFor(0.5);
        EXPECT_EQ(ActiveBackgrounds(), Names{step.after});
        EXPECT_EQ(LoadedBackgrounds(), Names{step.after});
    }

    // Two changes within one fade: the first ends under the second, and once
    // the second is done it alone is left.
    sidebar().SetAnimalInView("Zebra");
    app.RunFrames(3);
    sidebar().SetAnimalInView("Ant");
    EXPECT_EQ(ActiveBackgrounds(), (Names{"Jungle", "Wild", "Garden"}));
    app.RunFor(0.5);
    EXPECT_EQ(ActiveBackgrounds(), Names{"Garden"});
    EXPECT_EQ(BackgroundAlpha("Garden"), 1);
}

TEST_F(CatalogueTest, ALongSlideShowKeepsOneBackground) {
    Open("Animals");
    On<rt::SnapScroller>("PanelView").endless = true;
    // The slide show goes round the three animals many times; a fade takes
    // 0.4 s (12 frames), after which only the shown background is left.
    int changes = 0, sinceChange = 0;
    std::string shown = backgrounds().CurrentBackground();
    for (int frame = 0; frame < 3000; ++frame) {
        app.RunFrames(1);
        ++sinceChange;
        if (backgrounds().CurrentBackground() != shown) {
            shown = backgrounds().CurrentBackground();
            ++changes;
            sinceChange = 0;
        }
        if (sinceChange > 13)
            ASSERT_EQ(ActiveBackgrounds(), std::vector<std::string>{shown}) << "frame " << frame;
        else
            ASSERT_LE(ActiveBackgrounds().size(), 2u) << "frame " << frame;
    }
    EXPECT_GT(changes, 10);
}

TEST_F(CatalogueTest, SetBackgroundLeavesOnlyTheNamedOneActiveOnTop) {
    Open("Animals");
    BackgroundManager& manager = backgrounds();
    rt::SceneObject& self = Get("Backgrounds");
    auto activeNames = [&] {
        std::vector<std::string> names;
        for (const auto& child : self.children())
            if (child->activeSelf()) names.push_back(child->name());
        return names;
    };
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Wild"}));
    EXPECT_EQ(manager.CurrentBackground(), "Wild");

    manager.SetBackground("Desert");
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Desert"}));
    EXPECT_EQ(manager.CurrentBackground(), "Desert");

    // Moving the chosen one to the end skips the child that followed it in
    // that pass: an active one there stays active.
    const int farm = manager.GetBackground("Farm")->GetSiblingIndex();
    rt::SceneObject* next = self.GetChild(farm + 1);
    next->SetActive(true);
    manager.SetBackground("Farm");
    EXPECT_EQ(manager.CurrentBackground(), "Farm");
    EXPECT_EQ(activeNames(), (std::vector<std::string>{next->name(), "Farm"}));

    // One already active is left where it is.
    manager.GetBackground("Sea")->SetActive(true);
    manager.SetBackground("Sea");
    EXPECT_EQ(manager.CurrentBackground(), "Farm");
    EXPECT_EQ(activeNames(), (std::vector<std::string>{"Sea"}));
    EXPECT_EQ(manager.GetBackground("Nowhere"), nullptr);
}

TEST_F(CatalogueTest, BackgroundsFadeInOnlyWhenTheyChange) {
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    app.RunFor(1);
    EXPECT_EQ(backgrounds().CurrentBackground(), "Wild");
    // Lion's panel is shown, but the category background is on top until a change.
    sidebar().changeBackground("Zebra");
    EXPECT_EQ(BackgroundAlpha("Wild"), 1) << "same background: no fade";

    sidebar().SetAnimalInView("Lion");
    EXPECT_EQ(backgrounds().CurrentBackground(), "Savanna");
    EXPECT_TRUE(Active("Backgrounds/Wild")) << "the old background shows through the fade";
    app.RunFrames(1);
    EXPECT_NEAR(BackgroundAlpha("Savanna"), 0.6f + 1 / 30.0f, 1e-4);
    app.RunFor(0.5);
    EXPECT_EQ(BackgroundAlpha("Savanna"), 1);
    EXPECT_EQ(ActiveBackgrounds(), (std::vector<std::string>{"Savanna"}));

    // A view picture's own background, else the animal's.
    sidebar().ChangeBGInsideAnimalImages("Lion3_Jungle");
    EXPECT_EQ(backgrounds().CurrentBackground(), "Jungle");
    sidebar().ChangeBGInsideAnimalImages("Lion2[Bottom]");
    EXPECT_EQ(backgrounds().CurrentBackground(), "Savanna");
    sidebar().ChangeBGInsideAnimalImages("Lion4_Moon");
    EXPECT_EQ(backgrounds().CurrentBackground(), "Savanna") << "no such background";
    sidebar().SetAnimalInView("Dragon");
    EXPECT_EQ(scroller().currentIndex(), 0);
}

}  // namespace
