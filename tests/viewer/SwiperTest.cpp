// The image swiper on a picture of the cartoon screen: it follows a short
// sideways drag, springs back smoothly, and past the threshold asks for the
// neighbouring animal.

#include <cmath>
#include <string>

#include "ViewerFixture.h"
#include "foundation/AnimatorUtility.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSidebar.h"
#include "viewer/NumberIndicator.h"
#include "viewer/PageSwiper.h"
#include "viewer/SwiperManager.h"

namespace {

float SmoothStep(float t) {
    t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

class SwiperTest : public ViewerFixture {
  protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        Store("AutoPlaySlideShow", "False");
        Open("Animals");
        manager = Get("PanelLion").AddComponent<SwiperManager>();
        swiper = Get("PanelLion/Lion").AddComponent<PageSwiper>();
        app.RunFrames(1);
        home = Get("PanelLion/Lion").position();
        homeLocal = Get("PanelLion/Lion").localPosition;
    }
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
    // The picture's sideways shift within its panel (the panel itself moves
    // when the view changes animal).
    float Offset() { return Get("PanelLion/Lion").localPosition.x - homeLocal.x; }
    // Presses the picture and moves the finger `dx` pixels sideways, one
    // frame per step of `step` pixels.
    void DragBy(float dx, float step = 60) {
        const rt::Vector2 start = home.xy();
        app.host().Press(start);
        app.RunFrames(1);
        const int steps = int(std::ceil(std::fabs(dx) / step));
        for (int i = 1; i <= steps; ++i) {
            app.host().MoveTo({start.x + dx * float(i) / float(steps), start.y});
            app.RunFrames(1);
        }
    }
    void Release() {
        app.host().Release();
        app.RunFrames(1);
    }
    SwiperManager* manager = nullptr;
    PageSwiper* swiper = nullptr;
    rt::Vector3 home, homeLocal;
};

TEST_F(SwiperTest, AShortDragFollowsTheFingerAndSpringsBackSmoothly) {
    const float threshold = 0.2f * 1920;
    DragBy(-0.15f * 1920);
    EXPECT_FLOAT_EQ(Offset(), -0.15f * 1920);
    EXPECT_EQ(Get("PanelLion/Lion").position().y, home.y);
    EXPECT_LT(0.15f * 1920, threshold);

    // The spring back takes Easing (0.2 s = 6 frames), slow at both ends.
    Release();
    const float from = -0.15f * 1920;
    for (int frame = 1; frame <= 6; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_NEAR(Offset(), from * (1 - SmoothStep(float(frame) / 6)), 1e-3);
        app.RunFrames(1);
    }
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(scroller().currentIndex(), 0);
    EXPECT_TRUE(HeardSince(frame() - 10).empty()) << "a drag is no tap";
}

TEST_F(SwiperTest, PastTheThresholdTheNeighbouringAnimalIsShownAndThePictureSpringsBack) {
    // Lion is first in the catalogue: a drag to the right finds none before
    // it, so the picture stops at its last place below the threshold.
    DragBy(500, 60);
    EXPECT_FALSE(swiper->IsSwiped);
    EXPECT_EQ(scroller().currentIndex(), 0);
    EXPECT_GT(Offset(), 0.15f * 1920);
    EXPECT_LT(Offset(), 0.2f * 1920);
    Release();
    app.RunFor(0.5);
    EXPECT_EQ(Offset(), 0);

    // To the left, as in the panel view, shows the next animal, once per drag.
    DragBy(-500, 60);
    EXPECT_TRUE(swiper->IsSwiped);
    EXPECT_EQ(scroller().currentIndex(), 1);
    EXPECT_EQ(On<AnimalSidebar>("AnimalSidebar").LastClickedAnimal, "Zebra");
    const float stopped = Offset();
    EXPECT_LT(stopped, -0.15f * 1920);
    app.host().MoveTo({home.x - 700, home.y});
    app.RunFrames(1);
    EXPECT_EQ(Offset(), stopped) << "a swiped picture ignores the rest of the drag";
    EXPECT_EQ(scroller().currentIndex(), 1);

    // Let go, it springs back into its panel in Easing and takes drags again.
    Release();
    app.RunFor(0.2);
    EXPECT_EQ(Offset(), 0);
    app.RunFrames(1);
    EXPECT_FALSE(swiper->IsSwiped);
    EXPECT_TRUE(Get("PanelLion/Lion").activeSelf());
    scroller().GoToPanel(0);
    app.RunFor(1);
    DragBy(-200);
    EXPECT_FLOAT_EQ(Offset(), -200);
    Release();
    app.RunFor(0.5);
    EXPECT_EQ(Offset(), 0);
    EXPECT_EQ(scroller().currentIndex(), 0);
}

TEST_F(SwiperTest, ADragDuringTheSpringBackStillReturnsToThePicturesPlace) {
    DragBy(-150);
    Release();
    app.host().Press(home.xy());
    app.RunFrames(1);
    const float caught = Offset();
    ASSERT_LT(caught, 0);
    ASSERT_GT(caught, -150);
    // Caught on the way back, it moves on from where it is and stays with
    // the finger.
    app.host().MoveTo({home.x - 120, home.y});
    app.RunFrames(1);
    EXPECT_FLOAT_EQ(Offset(), caught - 120);
    app.RunFrames(6);
    EXPECT_FLOAT_EQ(Offset(), caught - 120);
    Release();
    app.RunFor(0.5);
    EXPECT_EQ(Offset(), 0);
}

TEST_F(SwiperTest, DragsAreIgnoredWhileAnAnimationRuns) {
    auto* animator = Get("Canvas").AddComponent<AnimatorUtility>();
    animator->StartAnim();
    DragBy(-200);
    EXPECT_EQ(Offset(), 0);
    Release();
    animator->StopAnim();
    app.RunFor(0.5);
    DragBy(-200);
    EXPECT_FLOAT_EQ(Offset(), -200);
}

TEST_F(SwiperTest, TheManagerKeepsOnePictureOfItsGroup) {
    EXPECT_EQ(manager->TotalImages, 3);
    EXPECT_TRUE(Get("PanelLion/Lion").activeSelf());
    manager->SetChildActive(2);
    EXPECT_TRUE(Get("PanelLion/Lion3_Jungle").activeSelf());
    EXPECT_TRUE(Get("PanelLion/Lion").activeSelf()) << "the others keep their state";
    EXPECT_EQ(On<rt::Image>("Numbers/3").color(), (rt::Color{1, 1, 1, 1}));
    manager->SetOnlyChildFromSiblingActive(1);
    EXPECT_FALSE(Get("PanelLion/Lion").activeSelf());
    EXPECT_TRUE(Get("PanelLion/Lion2[Bottom]").activeSelf());
    EXPECT_FALSE(Get("PanelLion/Lion3_Jungle").activeSelf());
    EXPECT_FALSE(manager->IsInAnimate(0));
    swiper->IsSwiped = true;
    EXPECT_TRUE(manager->IsInAnimate(0));
    EXPECT_EQ(manager->GetChildAtIndex(7), nullptr);
}

}  // namespace
