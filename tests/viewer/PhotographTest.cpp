// Photographs: the photograph panel of the cartoon screen and its states,
// kept across a return to the screen, and the photograph screen.

#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "platform/SnapScroller.h"
#include "viewer/AnimalViewPhotograph.h"
#include "viewer/Photograph.h"

namespace {

// Drives the photograph panel on the "Animals" screen and the separate "AnimalsPhotograph" screen
// by taps and direct calls, then reads back sibling places, active flags, rectangles and picture
// names. The sibling place tells the states apart: 0 is behind everything, the last place is in
// front. The panel's rectangle is read just after a screen opens, and later windowed states are
// compared with it.
class PhotographTest : public ViewerFixture {
  protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        // With the slide show off, the view changes animal only when a test moves it. This has to
        // be stored before a test opens its screen.
        Store("AutoPlaySlideShow", "False");
    }
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
    int Place(const std::string& path) { return Get(path).GetSiblingIndex(); }
    int LastPlace(const std::string& path) { return Get(path).parent()->childCount() - 1; }
    std::string Stored() {
        // The fallback differs from both stored values, so a setting that was never written cannot
        // pass for "False" or "True". The value follows the button that opens the panel: "False"
        // once the panel is open, "True" once it is closed.
        return runtime().settings().GetString("AnimalViewModeButton", "(none)");
    }
    // The panel is closed: behind everything, the button to open it shown.
    void ExpectClosed() {
        EXPECT_EQ(Place("PanelPhotograph"), 0);
        EXPECT_FALSE(Active("BGPhotograph"));
        EXPECT_TRUE(Active("Photograph"));
    }
    // Open in its windowed layout: exactly one sibling above it.
    void ExpectWindowed(rt::Rect windowed) {
        // With five siblings the last place is 4 and the windowed panel stands at 3; full screen
        // takes 4.
        EXPECT_EQ(Place("PanelPhotograph"), LastPlace("PanelPhotograph") - 1);
        EXPECT_EQ(Get("PanelPhotograph").ScreenRect(), windowed);
        EXPECT_TRUE(Active("BGPhotograph"));
        EXPECT_FALSE(Active("Photograph"));
    }
};

TEST_F(PhotographTest, ThePanelOpensGoesFullScreenAndCloses) {
    Open("Animals");
    // The closed panel already has its windowed rectangle, so it can be read before the first tap.
    const rt::Rect windowed = Get("PanelPhotograph").ScreenRect();
    ExpectClosed();
    EXPECT_FALSE(Active("Minimize"));
    EXPECT_FALSE(Active("FullScreen"));
    EXPECT_EQ(PictureOf("animalPhotograph"), "Lion");

    Tap("Photograph");
    ExpectWindowed(windowed);
    EXPECT_EQ(Stored(), "False");
    // Every panel change loads the new animal's photograph; none for Ant.
    scroller().GoToPanel(1);
    EXPECT_EQ(PictureOf("animalPhotograph"), "Zebra");
    scroller().GoToPanel(2);
    EXPECT_EQ(PictureOf("animalPhotograph"), "");

    Photograph& photograph = On<Photograph>("Canvas");
    // Called directly, since the buttons for the two sizes are hidden and cannot be tapped.
    photograph.FullscreenPhotograph();
    EXPECT_EQ(Place("PanelPhotograph"), LastPlace("PanelPhotograph"));
    EXPECT_EQ(Get("PanelPhotograph").ScreenRect(), (rt::Rect{0, 0, 1920, 1080}));
    EXPECT_FALSE(Active("Minimize")) << "the size buttons stay hidden";
    photograph.MinimizePhotograph();
    ExpectWindowed(windowed);
    EXPECT_EQ(Stored(), "False") << "only opening and closing are stored";

    Tap("ClosePhotograph");
    ExpectClosed();
    EXPECT_EQ(Stored(), "True");
}

TEST_F(PhotographTest, AnOpenPanelIsOpenAgainAfterAReturn) {
    Open("Animals");
    const rt::Rect windowed = Get("PanelPhotograph").ScreenRect();
    // Leaving from Zebra shows that the open panel is kept across the return but the animal is
    // not: the screen starts at Lion again.
    Tap("NextButton");
    Tap("Photograph");
    app.RunFor(1);
    Tap("HomeButton");
    app.RunFrames(1);
    EXPECT_EQ(runtime().scenes().activeSceneName(), "MainMenu");

    Open("Animals");
    ExpectWindowed(windowed);
    EXPECT_EQ(PictureOf("animalPhotograph"), "Lion");
    // The screen's next button, beside the open panel, steps the view on.
    Tap("NextButton");
    EXPECT_EQ(scroller().currentIndex(), 1);
    EXPECT_EQ(PictureOf("animalPhotograph"), "Zebra");
}

TEST_F(PhotographTest, ATurnOfTheScreenKeepsThePanelWindowedOrFullInItsNewPlace) {
    Open("Animals");
    Photograph& photograph = On<Photograph>("Canvas");
    auto turn = [&](rt::Vector2 pixels) {
        app.host().Resize(pixels);
        // The new shape's layout is read only after a frame has run.
        app.RunFrames(1);
        return Get("PanelPhotograph").ScreenRect();
    };
    const rt::Rect lying = Get("PanelPhotograph").ScreenRect();
    Tap("Photograph");
    const rt::Rect upright = turn({1080, 1920});
    // If both shapes gave the same rectangle, the checks below could not tell which one was
    // restored.
    EXPECT_NE(upright, lying);
    ExpectWindowed(upright);
    // Full screen stays full screen when turned, and goes back to the place
    // of the shape it is in.
    photograph.FullscreenPhotograph();
    EXPECT_EQ(turn({1920, 1080}), (rt::Rect{0, 0, 1920, 1080}));
    photograph.MinimizePhotograph();
    // Full screen was entered upright, so a rectangle saved at that moment would fail here.
    ExpectWindowed(lying);
    photograph.FullscreenPhotograph();
    EXPECT_EQ(turn({1080, 1920}), (rt::Rect{0, 0, 1080, 1920}));
    photograph.MinimizePhotograph();
    ExpectWindowed(upright);
    // Closed, then turned and opened: the new shape's place.
    Tap("ClosePhotograph");
    turn({1920, 1080});
    Tap("Photograph");
    ExpectWindowed(lying);
}

TEST_F(PhotographTest, ThePhotographScreenHasAPanelPerPhotograph) {
    Open("AnimalsPhotograph");
    AnimalViewPhotograph& view = On<AnimalViewPhotograph>("Canvas");
    std::vector<std::string> panels;
    for (rt::SceneObject* panel : scroller().panels()) panels.push_back(panel->name());
    EXPECT_EQ(panels, (std::vector<std::string>{"PanelLion", "PanelZebra"}));
    EXPECT_EQ(view.animalPhotographs.size(), 3u);
    // Ant has no photograph: it keeps an entry holding null but gets no panel, hence three entries
    // and two panels.
    EXPECT_EQ(view.animalPhotographs.at("Ant"), nullptr);
    EXPECT_EQ(PictureOf("PanelZebra/Zebra"), "Zebra");
    EXPECT_EQ(Banner(), "Lion");
    // L is the twelfth letter, as Z below is the twenty-sixth.
    EXPECT_EQ(PictureOf("LetterButton"), "Letter_12");
    EXPECT_EQ(Place("PanelFullscreen"), 0);

    // Zooming steps up to the limit and then back to the normal size.
    Tap("PanelLion/Lion");
    EXPECT_EQ(Place("PanelFullscreen"), LastPlace("PanelFullscreen"));
    EXPECT_EQ(PictureOf("ViewFullscreen"), "Lion");
    Tap("ViewFullscreen");
    app.RunFor(1);
    EXPECT_GT(Get("ViewFullscreen").localScale.x, 1.3f);
    Tap("CloseFullscreen");
    EXPECT_EQ(Place("PanelFullscreen"), 0);

    Tap("NextButton");
    EXPECT_EQ(Banner(), "Zebra");
    EXPECT_EQ(PictureOf("LetterImage"), "Letter_26");
    Tap("FullScreenButton");
    EXPECT_EQ(PictureOf("ViewFullscreen"), "Zebra");
    // Lion's zoom does not carry over to the next photograph opened.
    EXPECT_EQ(Get("ViewFullscreen").localScale, (rt::Vector3{1, 1, 0}));
}

TEST_F(PhotographTest, ThePhotographScreenStartsAtAChosenAnimalOrTheBirds) {
    Utility::AnimalNameSelectedToView = "Zebra";
    Open("AnimalsPhotograph");
    EXPECT_EQ(scroller().currentIndex(), 1);
    EXPECT_EQ(Banner(), "Zebra");
    // The choice is used up on opening, so it cannot steer the next opening below.
    EXPECT_TRUE(Utility::AnimalNameSelectedToView.empty());

    Utility::AnimalCategorySelectedMainMenu = Category::None;
    // With no category chosen the birds are listed. The panel is named after "Owl" alone, without
    // the number before it or the part after the underscore.
    WritePicture("Images/Animals/Cartoons/Catalog/Birds/01-Owl_Night");
    WritePicture("Images/Animals/Photograph/Owl/Owl");
    Open("AnimalsPhotograph");
    // Stops the test before front() could be called on an empty list.
    ASSERT_EQ(scroller().panels().size(), 1u);
    EXPECT_EQ(scroller().panels().front()->name(), "PanelOwl");
}

}  // namespace
