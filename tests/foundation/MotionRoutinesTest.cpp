#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/Utility.h"
#include "platform/Routine.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

// The component the routines run on; it stays while their targets may go.
class RoutineOwner : public rt::Component {};

// Frames of a fixed length; a target object and an owner for the routines.
// One frame has run, so the frame time is already the fixed one when a
// routine starts.
class MotionTest : public ::testing::Test {
  protected:
    explicit MotionTest(double frameTime = 0.25) {
        app.host().frameTime = frameTime;
        owner = app.runtime().tree().CreateObject("Owner")->AddComponent<RoutineOwner>();
        target = app.runtime().tree().CreateObject("Target");
        app.RunFrames(1);
    }

    // Starts `routine` and samples `read` right after it starts and after
    // each of the next `frames` frames.
    template <class T>
    std::vector<T> Run(rt::Routine routine, int frames, const std::function<T()>& read) {
        std::vector<T> samples;
        owner->StartRoutine(std::move(routine));
        samples.push_back(read());
        for (int i = 0; i < frames; ++i) {
            app.RunFrames(1);
            samples.push_back(read());
        }
        return samples;
    }
    std::vector<float> ScaleX(rt::Routine routine, int frames) {
        return Run<float>(std::move(routine), frames, [this] { return target->localScale.x; });
    }
    std::size_t RunningRoutines() { return app.runtime().routines().Count(); }

    TestRuntime app;
    RoutineOwner* owner = nullptr;
    rt::SceneObject* target = nullptr;
};

void ExpectSequence(const std::vector<float>& actual, const std::vector<float>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "sample " << i;
}

void ExpectColor(const rt::Color& actual, const rt::Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST_F(MotionTest, FadesRunFromTransparentToOpaqueInTheirOwnColour) {
    // A picture ends white and a text black, whatever their tint before.
    auto* image = target->AddComponent<rt::Image>();
    auto* text = target->AddComponent<rt::Text>();
    struct Case {
        rt::Graphic* graphic;
        std::function<rt::Routine()> fade;
        float rgb;
    };
    for (const Case& c : {Case{image, [&] { return Utility::FadeImage(*image, 0); }, 1.0f},
                          Case{text, [&] { return Utility::FadeText(*text, 0); }, 0.0f}}) {
        c.graphic->SetColor({1, 0, 0, 1});
        std::vector<rt::Color> colours =
            Run<rt::Color>(c.fade(), 6, [&] { return c.graphic->color(); });
        std::vector<float> alphas;
        for (const rt::Color& colour : colours) {
            alphas.push_back(colour.a);
            EXPECT_EQ(colour.r, c.rgb);
            EXPECT_EQ(colour.g, c.rgb);
            EXPECT_EQ(colour.b, c.rgb);
        }
        // 0 in the frame it starts, a quarter more each frame, then opaque.
        ExpectSequence(alphas, {0, 0.25f, 0.5f, 0.75f, 1, 1, 1});
        EXPECT_EQ(RunningRoutines(), 0u);
    }
}

TEST_F(MotionTest, FadeWithADelayLeavesTheColourAloneMeanwhile) {
    auto* image = target->AddComponent<rt::Image>();
    image->SetColor({1, 0, 0, 1});
    std::vector<rt::Color> colours =
        Run<rt::Color>(Utility::FadeImage(*image, 0.5f), 3, [&] { return image->color(); });
    ExpectColor(colours[0], {1, 0, 0, 1});
    ExpectColor(colours[1], {1, 0, 0, 1});  // 0.25 s
    ExpectColor(colours[2], {1, 1, 1, 0});  // 0.5 s: the fade begins
    ExpectColor(colours[3], {1, 1, 1, 0.25f});
}

TEST_F(MotionTest, FadeImageAndSetBGFadesInFromPartlyVisibleOrAwayToNothing) {
    auto* image = target->AddComponent<rt::Image>();
    auto alpha = [&] { return image->color().a; };

    image->SetColor({1, 1, 1, 0});
    ExpectSequence(Run<float>(Utility::FadeImageAndSetBG(*image, "Sea", false), 4, alpha),
                   {0.6f, 0.85f, 1, 1, 1});

    // Fading away has no final write: the last value written stays.
    ExpectSequence(Run<float>(Utility::FadeImageAndSetBG(*image, "Sea", true), 6, alpha),
                   {1, 0.75f, 0.5f, 0.25f, 0, 0, 0});
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_F(MotionTest, FadingInNeverShowsLessThanSixTenths) {
    app.host().frameTime = 1.0 / 30;
    app.RunFrames(1);
    auto* image = target->AddComponent<rt::Image>();
    std::vector<float> alphas = Run<float>(Utility::FadeImageAndSetBG(*image, "", false), 20,
                                           [&] { return image->color().a; });
    for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_GE(alphas[i], 0.6f) << "frame " << i;
    for (std::size_t i = 1; i < alphas.size(); ++i)
        EXPECT_GE(alphas[i], alphas[i - 1]) << "frame " << i;
    EXPECT_EQ(alphas.back(), 1.0f);
}

TEST_F(MotionTest, ScaleByAmountGrowsShrinksAndSettlesOnOne) {
    ExpectSequence(ScaleX(Utility::ScaleByAmount(*target, 1.5f, 0), 11),
                   {1.125f, 1.25f, 1.375f, 1.5f, 1.625f, 1.375f, 1.25f, 1.125f, 1, 0.875f, 1, 1});
    EXPECT_EQ(target->localScale, rt::Vector3(1, 1, 0));

    // An amount of 1 steps out and back once and ends exactly at 1.
    ExpectSequence(ScaleX(Utility::ScaleByAmount(*target, 1, 0), 3), {1.125f, 0.875f, 1, 1});
    EXPECT_EQ(target->localScale, rt::Vector3(1, 1, 0));
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_F(MotionTest, ScaleByAmountWaitsForItsDelay) {
    target->localScale = {2, 2, 2};
    ExpectSequence(ScaleX(Utility::ScaleByAmount(*target, 1, 0.5f), 4), {2, 2, 1.125f, 0.875f, 1});
}

class ZoomTest : public MotionTest {
  protected:
    ZoomTest() : MotionTest(0.0625) {}
};

TEST_F(ZoomTest, ZoomsInByFourTenthsWithoutSettlingBack) {
    ExpectSequence(ScaleX(Utility::ZoomInImageAnim(*target, 0, 3), 6),
                   {1, 1.125f, 1.25f, 1.375f, 1.375f, 1.375f, 1.375f});
    EXPECT_EQ(target->localScale, rt::Vector3(1.375f, 1.375f, 0));
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_F(ZoomTest, AtTheLimitGoesBackToNormalSizeAtOnce) {
    for (float scale : {2.0f, 2.5f}) {
        target->localScale = {scale, scale, 1};
        owner->StartRoutine(Utility::ZoomInImageAnim(*target, 0, 2));
        EXPECT_EQ(target->localScale, rt::Vector3(1, 1, 0)) << scale;
        EXPECT_EQ(RunningRoutines(), 0u);
    }
}

TEST_F(MotionTest, SmoothMoveEasesToTheEndAndStopsThere) {
    const rt::Vector3 start{0, 0, 0}, end{100, -60, 0};
    std::vector<rt::Vector3> positions = Run<rt::Vector3>(
        Utility::SmoothMove(*target, start, end, 2), 10, [&] { return target->position(); });
    // The first step already moves by one frame: an eighth of the way in time.
    EXPECT_FLOAT_EQ(positions[0].x, 100 * 0.04296875f);
    // Half the time (three frames after the start) is half the way.
    EXPECT_EQ(positions[3], rt::Vector3(50, -30, 0));
    for (std::size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GE(positions[i].x, positions[i - 1].x) << "frame " << i;
        EXPECT_LE(positions[i].y, positions[i - 1].y) << "frame " << i;
    }
    EXPECT_LT(positions[6].x, 100);
    EXPECT_EQ(positions[7], end);
    EXPECT_EQ(positions.back(), end);
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_F(MotionTest, ALocalSmoothMoveKeepsToItsLayoutWhenThePlaceAroundItMoves) {
    // Under a parent that moves (a screen resized or turned) half way through.
    rt::SceneObject* parent = app.runtime().tree().CreateObject("Parent");
    target->SetParent(parent);
    parent->localPosition = {1000, 500, 0};
    const std::vector<rt::Vector3> positions = Run<rt::Vector3>(
        Utility::SmoothMove(*target, {0, 0, 0}, {100, -60, 0}, 2, Utility::MoveSpace::Local), 10,
        [&] {
            if (target->localPosition.x == 50) parent->localPosition = {200, 300, 0};
            return target->localPosition;
        });
    EXPECT_EQ(positions[3], rt::Vector3(50, -30, 0));
    EXPECT_EQ(positions.back(), rt::Vector3(100, -60, 0));
    EXPECT_EQ(target->position(), rt::Vector3(300, 240, 0));
}

TEST_F(MotionTest, SmoothMoveAtThirtyFramesASecondIsHalfWayAfterAboutOneSecond) {
    app.host().frameTime = 1.0 / 30;
    app.RunFrames(1);
    owner->StartRoutine(Utility::SmoothMove(*target, {0, 0, 0}, {90, 0, 0}, 2));
    app.RunFor(1.0);
    EXPECT_NEAR(target->position().x, 45, 3);
    app.RunFor(1.5);
    EXPECT_EQ(target->position(), rt::Vector3(90, 0, 0));
}

TEST_F(MotionTest, RoutinesEndQuietlyWhenTheirTargetGoes) {
    auto* image = target->AddComponent<rt::Image>();
    auto* text = target->AddComponent<rt::Text>();
    owner->StartRoutine(Utility::FadeImage(*image, 0));
    owner->StartRoutine(Utility::FadeText(*text, 0.5f));
    owner->StartRoutine(Utility::FadeImageAndSetBG(*image, "", true));
    owner->StartRoutine(Utility::ScaleByAmount(*target, 3, 0));
    owner->StartRoutine(Utility::ZoomInImageAnim(*target, 0, 5));
    owner->StartRoutine(Utility::SmoothMove(*target, {0, 0, 0}, {10, 0, 0}, 5));
    EXPECT_EQ(RunningRoutines(), 6u);

    // The object goes at the end of the first frame; the next one ends them all.
    app.runtime().tree().Destroy(target);
    app.RunFrames(2);
    EXPECT_EQ(RunningRoutines(), 0u);
    EXPECT_EQ(app.Find("Target"), nullptr);
}

}  // namespace
