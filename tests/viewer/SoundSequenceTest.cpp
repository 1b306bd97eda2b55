// The sound controls on the cartoon screen: the sequences the settings ask
// for, timed by frames at 1/30 s, the progress ring, the slide show and what
// stops it, the single-clip buttons and the 3D button.

#include <filesystem>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "foundation/Utility.h"
#include "platform/Scenes.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "viewer/AnimalSceneControls.h"
#include "viewer/AnimalSidebar.h"

namespace {

constexpr int kFramesPerSecond = 30;
int Frames(double seconds) {
    return int(seconds * kFramesPerSecond + 0.5);
}

class SoundSequenceTest : public ViewerFixture {
  protected:
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
    AnimalSceneControls& controls() { return On<AnimalSceneControls>("SoundControls"); }
    float ring() { return On<rt::Image>("Timer").fillAmount(); }
    // Runs frames until frame `target` has run.
    void RunUntil(long target) { app.RunFrames(int(target - frame())); }
};

struct Clip {
    const char* name;
    double seconds;
};

TEST_F(SoundSequenceTest, SequencesFollowTheSettingsFrameByFrame) {
    const Clip letter{"L", kLetter}, name{"Lion", kLionName}, sound{"Sound-Lion", kLionSound};
    struct Case {
        const char* say;
        std::vector<Clip> clips;
    };
    for (const Case& c : {Case{"Name_Sound", {name, sound}}, Case{"Alphabet_Name", {letter, name}},
                          Case{"Alphabet_Name_Sound", {letter, name, sound}}}) {
        for (int repeat : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.say) + " x" + std::to_string(repeat));
            Store("SayOnAnimalView", c.say);
            Store("SayRepeat", std::to_string(repeat));
            Open("Animals");
            const long start = frame();
            // 0.8 s of silence, then each clip followed by 0.2 s.
            std::vector<Heard> expected;
            long at = start + Frames(AnimalSceneControls::kLeadIn);
            double length = 0;
            for (int round = 0; round < repeat; ++round)
                for (const Clip& clip : c.clips) {
                    expected.push_back({at, clip.name});
                    at += Frames(clip.seconds) + Frames(AnimalSceneControls::kAfterClip);
                }
            for (const Clip& clip : c.clips) length += clip.seconds;
            // The slide show moves on 1.0 s after the last pause.
            const long next = at + Frames(1.0);
            RunUntil(next - 1);
            EXPECT_EQ(HeardSince(start), expected);
            EXPECT_EQ(scroller().currentIndex(), 0);
            // The ring runs down over 2.0 + L x repeat seconds.
            const double ringFrames = (2.0 + length * repeat) * kFramesPerSecond;
            EXPECT_NEAR(ring(), std::max(0.0, 1 - double(next - 1 - start) / ringFrames), 1e-3);
            app.RunFrames(1);
            EXPECT_EQ(scroller().currentIndex(), 1);
            EXPECT_EQ(Banner(), "Zebra");
            EXPECT_FLOAT_EQ(ring(), 1) << "the next animal's ring starts full";
        }
    }
}

TEST_F(SoundSequenceTest, AnEmptySlotPlaysNothingButKeepsItsPause) {
    Open("Animals");
    Utility::AnimalNameSelectedToView.clear();
    On<AnimalSidebar>("AnimalSidebar").SetAnimalInView("Ant");
    const long start = frame();
    app.RunFor(4);
    const long name = start + Frames(0.8);
    EXPECT_EQ(HeardSince(start), (std::vector<Heard>{{name, "Ant"}}));
    EXPECT_FALSE(On<rt::Button>("AnimalSoundButton").interactable());
    EXPECT_TRUE(On<rt::Button>("AnimalNameButton").interactable());
    // Ant is the last animal: the slide show comes to rest there, still on.
    EXPECT_EQ(scroller().currentIndex(), 2);
    EXPECT_TRUE(Active("Stop"));
    EXPECT_FALSE(Active("Play"));
}

TEST_F(SoundSequenceTest, WithoutAPositiveWaitTheRingShowsFull) {
    // A negative repeat plays nothing; the ring runs for 2.0 - L seconds.
    // Lion's clips (0.9 s) leave it 1.1 s, Zebra's (2.8 s) no time at all.
    WriteSound("Sounds/Human/AnimalNames/Zebra", 2.5);
    Store("SayRepeat", "-1");
    Open("Animals");
    app.RunFrames(Frames(1.8) - 1);
    EXPECT_FLOAT_EQ(ring(), 0) << "Lion's ring has run down";
    app.RunFrames(1);
    ASSERT_EQ(scroller().currentIndex(), 1);
    EXPECT_FLOAT_EQ(ring(), 1) << "Zebra's ring shows full";
    app.RunFrames(Frames(1.8) - 1);
    EXPECT_FLOAT_EQ(ring(), 1);
    EXPECT_TRUE(HeardSince(0).empty());
    app.RunFrames(1);
    EXPECT_EQ(scroller().currentIndex(), 2) << "the slide show still moves on";

    for (float wait : {0.0f, -1.0f}) {
        SCOPED_TRACE(wait);
        controls().StopSoundProcess();
        On<rt::Image>("Timer").SetFillAmount(0);
        controls().StartRoutine(controls().ProgressBarCircle(wait));
        EXPECT_FLOAT_EQ(ring(), 1);
        app.RunFor(1);
        EXPECT_FLOAT_EQ(ring(), 1);
    }
}

TEST_F(SoundSequenceTest, StopLetsTheSequenceEndWithoutMovingOn) {
    Open("Animals");
    const long start = frame();
    app.RunFrames(30);
    Tap("Stop");
    EXPECT_FLOAT_EQ(ring(), 0);
    EXPECT_TRUE(Active("Play"));
    EXPECT_FALSE(Active("Stop"));
    app.RunFor(5);
    EXPECT_EQ(HeardSince(start).size(), 2u) << "the sequence played to its end";
    EXPECT_EQ(scroller().currentIndex(), 0);
    EXPECT_FLOAT_EQ(ring(), 0);

    // Play starts the current animal's sequence again from its pause.
    const long play = frame();
    Tap("Play");
    EXPECT_TRUE(Active("Stop"));
    const long pressed = play + 2;
    EXPECT_EQ(HeardSince(play), (std::vector<Heard>{}));
    app.RunFor(1);
    ASSERT_FALSE(HeardSince(play).empty());
    EXPECT_EQ(HeardSince(play).front(), (Heard{pressed + Frames(0.8), "Lion"}));
}

TEST_F(SoundSequenceTest, AnyOtherTapStopsTheSlideShow) {
    Open("Animals");
    app.RunFrames(27);
    const long tap = frame();
    // The animal picture: its sound alone, the running sequence ends.
    Tap("PanelLion/Lion");
    EXPECT_FALSE(Active("Stop"));
    app.RunFor(5);
    EXPECT_EQ(HeardSince(tap), (std::vector<Heard>{{tap + 2, "Sound-Lion"}}));
    EXPECT_EQ(scroller().currentIndex(), 0);

    // Play itself does not count; the name button does.
    Tap("Play");
    EXPECT_TRUE(Active("Stop"));
    app.RunFrames(3);
    EXPECT_TRUE(Active("Stop"));
    const long name = frame();
    Tap("AnimalNameButton");
    EXPECT_FALSE(Active("Stop"));
    app.RunFor(5);
    EXPECT_EQ(HeardSince(name), (std::vector<Heard>{{name + 2, "Lion"}}));
    EXPECT_EQ(scroller().currentIndex(), 0);
}

TEST_F(SoundSequenceTest, SingleClipButtonsDoNotRestartWhatIsPlaying) {
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    app.RunFor(3);
    const long since = frame();
    controls().PlayAnimalSound();
    app.RunFrames(3);
    controls().PlayAnimalSound();
    controls().PlayAnimalName();
    app.RunFrames(1);
    // Each start is recorded by the frame that follows the call and commits it.
    EXPECT_EQ(HeardSince(since),
              (std::vector<Heard>{{since + 1, "Sound-Lion"}, {since + 4, "Lion"}}));
}

TEST_F(SoundSequenceTest, SettingsThatAskForNothingLeaveTheSlideShowOnTheAnimal) {
    struct Case {
        const char* say;
        bool withLetters;
    };
    for (const Case& c : {Case{"Nothing", true}, Case{"Alphabet_Name", false}}) {
        SCOPED_TRACE(c.say);
        if (!c.withLetters) std::filesystem::remove_all(app.contentRoot() / "Sounds/Search");
        Store("SayOnAnimalView", c.say);
        const long start = frame();
        Open("Animals");
        app.RunFor(6);
        EXPECT_TRUE(HeardSince(start).empty());
        EXPECT_EQ(scroller().currentIndex(), 0);
        EXPECT_TRUE(Active("Stop"));
    }
}

TEST_F(SoundSequenceTest, The3DButtonShowsForAnimalsWithA3DScene) {
    WriteBuild({"DEMO - zebra"});
    Store("AutoPlaySlideShow", "False");
    Open("Animals");
    EXPECT_FALSE(Active("3DButton")) << "the layout's state until the first change";
    EXPECT_TRUE(controls().isSceneExist("DEMO - zebra"));
    EXPECT_FALSE(controls().isSceneExist("MainMenu")) << "the first scene is not listed";
    Tap("NextButton");
    EXPECT_TRUE(Active("3DButton"));
    app.RunFor(1);
    Tap("NextButton");
    EXPECT_FALSE(Active("3DButton"));
    app.RunFor(1);
    Tap("PreviousButton");
    ASSERT_TRUE(Active("3DButton"));

    Tap("3DButton");
    EXPECT_EQ(runtime().scenes().activeSceneName(), "DEMO - zebra");
    EXPECT_EQ(Utility::AnimalNameSelectedToView, "Zebra");
    // Back in the viewer, the chosen animal comes first and the value is used up.
    Open("Animals");
    EXPECT_EQ(Banner(), "Zebra");
    EXPECT_TRUE(Utility::AnimalNameSelectedToView.empty());
}

}  // namespace
