// The panel tracker: what follows a panel change, next and previous, and the
// number indicator that shows one picture of the current animal.

#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "platform/Log.h"
#include "platform/SnapScroller.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/BackgroundManager.h"
#include "viewer/NumberIndicator.h"
#include "viewer/ScrollSnap.h"

namespace {

const rt::Color kWhite{1, 1, 1, 1};
const rt::Color kDim{0, 0, 0, 0.65f};

class PanelTrackerTest : public ViewerFixture {
  protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        Store("AutoPlaySlideShow", "False");
    }
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
    ScrollSnap& tracker() { return On<ScrollSnap>("PanelView"); }
    rt::ControlGroup& dots() { return On<rt::ControlGroup>("Numbers"); }
    std::string CurrentBackground() {
        return On<BackgroundManager>("Backgrounds").CurrentBackground();
    }
    // Each dot shown, with whether it is marked.
    std::vector<std::pair<std::string, bool>> ShownDots() {
        std::vector<std::pair<std::string, bool>> shown;
        for (const auto& dot : Get("Numbers").children())
            if (dot->activeSelf())
                shown.emplace_back(dot->name(), dot->GetComponent<rt::Image>()->color() == kWhite);
        return shown;
    }
    void Settle() { app.RunFor(1); }
};

TEST_F(PanelTrackerTest, TheFirstAnimalIsSetUpWithoutAChange) {
    Open("Animals");
    EXPECT_EQ(tracker().CurrentAimalName, "Lion");
    EXPECT_EQ(Banner(), "Lion");
    EXPECT_EQ(CurrentBackground(), "Wild") << "the category background stays";
    EXPECT_EQ(dots().alpha, 0);
    EXPECT_FALSE(dots().interactable);
    EXPECT_FALSE(Active("NumericShow"));
    EXPECT_FALSE(Active("NumericDisable"));
    using Dots = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(ShownDots(), (Dots{{"1", true}, {"2", false}, {"3", false}}));
}

TEST_F(PanelTrackerTest, NextAndPreviousStepOncePerMoveAndStopAtTheEnds) {
    Open("Animals");
    Tap("PreviousButton");
    EXPECT_EQ(scroller().currentIndex(), 0);
    Tap("NextButton");
    EXPECT_EQ(scroller().currentIndex(), 1);
    EXPECT_EQ(Banner(), "Zebra");
    EXPECT_EQ(CurrentBackground(), "Wild");
    EXPECT_FALSE(tracker().inMovement) << "the change has been carried out";
    // Pressed again while the view still glides: it goes on from there.
    ASSERT_FALSE(scroller().settled());
    Tap("NextButton");
    EXPECT_EQ(scroller().currentIndex(), 2);
    EXPECT_EQ(CurrentBackground(), "Garden");
    Settle();
    // At the last panel next does nothing, and previous still works.
    Tap("NextButton");
    EXPECT_EQ(scroller().currentIndex(), 2);
    EXPECT_FALSE(tracker().inMovement);
    Settle();
    Tap("PreviousButton");
    EXPECT_EQ(scroller().currentIndex(), 1);
}

TEST_F(PanelTrackerTest, EveryTapDuringTheGlideCountsButOnePerFrame) {
    for (const char* name : {"04-Tiger", "05-Giraffe", "06-Elephant", "07-Monkey"})
        WritePicture(std::string("Images/Animals/Cartoons/Catalog/Wild/") + name);
    Open("Animals");
    const float width = Get("PanelView").ScreenRect().width;
    // The panel's centre on the screen, relative to the view's centre.
    auto offCentre = [&](int index) {
        return scroller().panels()[std::size_t(index)]->ScreenRect().center().x -
               Get("PanelView").ScreenRect().center().x;
    };
    // Six taps half a second apart, each while the view still glides.
    for (int tap = 1; tap <= 6; ++tap) {
        SCOPED_TRACE(tap);
        if (tap > 1) {
            EXPECT_FALSE(scroller().settled());
        }
        Tap("NextButton");
        EXPECT_EQ(scroller().currentIndex(), tap);
        EXPECT_GT(offCentre(tap), 0) << "still gliding towards it";
        EXPECT_LT(offCentre(tap), 2 * width);
        app.RunFrames(13);
    }
    EXPECT_EQ(Banner(), "Monkey");
    Settle();
    EXPECT_TRUE(scroller().settled());
    EXPECT_EQ(offCentre(6), 0);

    // Two presses in the same frame move one panel, either way.
    for (int direction : {-1, 1}) {
        const int from = scroller().currentIndex();
        for (int press = 0; press < 2; ++press)
            direction < 0 ? tracker().GoPrev() : tracker().GoNext();
        EXPECT_EQ(scroller().currentIndex(), from + direction);
        app.RunFrames(1);
    }
    EXPECT_EQ(scroller().currentIndex(), 6);
}

TEST_F(PanelTrackerTest, AnAnimalWithoutADisplayNameShowsAnEmptyBanner) {
    WritePicture("Images/Animals/Cartoons/Catalog/Wild/04-Dragon");
    Open("Animals");
    scroller().GoToPanel(3);
    EXPECT_EQ(tracker().CurrentAimalName, "Dragon");
    EXPECT_EQ(Banner(), "");
    EXPECT_EQ(PictureOf("LetterButton"), "Letter_12") << "the letter stays";
    bool logged = false;
    for (const auto& line : runtime().log().lines())
        logged |= line.text == "Couldn't find animal text: Dragon";
    EXPECT_TRUE(logged);
    // Everything else of the change still happens.
    EXPECT_EQ(CurrentBackground(), "Wild");
}

TEST_F(PanelTrackerTest, NumberDotsShowOnePictureOfTheAnimal) {
    Open("Animals");
    On<AnimalSceneControls>("SoundControls").NumericDisable_Clicked();
    EXPECT_EQ(dots().alpha, 1);
    EXPECT_TRUE(Active("NumericShow"));

    const long since = frame();
    Tap("Numbers/2");
    EXPECT_TRUE(Active("PanelLion/Lion2[Bottom]"));
    EXPECT_FALSE(Active("PanelLion/Lion"));
    using Dots = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(ShownDots(), (Dots{{"1", false}, {"2", true}, {"3", false}}));
    EXPECT_EQ(On<rt::Image>("Numbers/1").color(), kDim);
    EXPECT_EQ(CurrentBackground(), "Savanna") << "no background in the name: the animal's own";
    Tap("Numbers/3");
    EXPECT_TRUE(Active("PanelLion/Lion3_Jungle"));
    EXPECT_EQ(CurrentBackground(), "Jungle");
    // A second tap while the number is spoken does not restart it.
    Tap("Numbers/3");
    EXPECT_EQ(HeardSince(since), (std::vector<Heard>{{since + 2, "02"}, {since + 4, "03"}}));

    // Leaving the panel brings it back to its first picture.
    scroller().GoToPanel(1);
    EXPECT_EQ(ShownDots(), (Dots{{"1", true}}));
    EXPECT_TRUE(Get("PanelLion/Lion").activeSelf());
    EXPECT_FALSE(Get("PanelLion/Lion3_Jungle").activeSelf());
    scroller().GoToPanel(2);
    EXPECT_EQ(ShownDots(), (Dots{{"1", true}})) << "no pictures: dot 1 still";

    // Hidden, the dots keep their state but take no taps.
    On<AnimalSceneControls>("SoundControls").NumericShow_Clicked();
    EXPECT_EQ(dots().alpha, 0);
    scroller().GoToPanel(0);
    Tap("Numbers/1");
    EXPECT_EQ(HeardSince(since).size(), 2u);
}

TEST_F(PanelTrackerTest, ASequenceStopsForANumber) {
    Store("AutoPlaySlideShow", "True");
    Open("Animals");
    On<AnimalSceneControls>("SoundControls").NumericDisable_Clicked();
    app.RunFrames(26);
    const long since = frame();
    Tap("Numbers/2");
    app.RunFor(4);
    EXPECT_EQ(HeardSince(since), (std::vector<Heard>{{since + 2, "02"}}));
    EXPECT_EQ(scroller().currentIndex(), 0);
}

}  // namespace
