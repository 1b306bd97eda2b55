// The letter of the shown animal and the information panel.

#include <algorithm>
#include <string>
#include <vector>

#include "ViewerFixture.h"
#include "platform/Resources.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "viewer/InfoAnimal.h"
#include "viewer/Letter.h"

namespace {

class LetterInfoTest : public ViewerFixture {
  protected:
    void SetUp() override {
        ViewerFixture::SetUp();
        Store("AutoPlaySlideShow", "False");
    }
    Letter& letter() { return On<Letter>("Letter"); }
    rt::SnapScroller& scroller() { return On<rt::SnapScroller>("PanelView"); }
};

TEST_F(LetterInfoTest, TheLetterFollowsTheDisplayName) {
    Open("Animals");
    EXPECT_EQ(PictureOf("LetterImage"), "Letter_12");
    EXPECT_EQ(PictureOf("LetterButton"), "Letter_12");
    EXPECT_EQ(letter().letterNumber, 12);
    scroller().GoToPanel(2);
    EXPECT_EQ(PictureOf("LetterButton"), "Letter_01");
    EXPECT_EQ(letter().GetLetterClip()->name, "A");

    // Not one of the 26 capitals: the button hides, the last letter stays.
    for (const char* odd : {"a", "7", ""}) {
        letter().ChangeLetter(odd);
        EXPECT_FALSE(Active("LetterButton")) << odd;
        EXPECT_EQ(letter().letterNumber, 1) << odd;
    }
    letter().ChangeLetter("Z");
    EXPECT_TRUE(Active("LetterButton"));
    EXPECT_EQ(PictureOf("LetterImage"), "Letter_26");
}

TEST_F(LetterInfoTest, TappingTheLetterSpeaksItThenTheName) {
    Store("AutoPlaySlideShow", "True");
    Open("Animals");
    app.RunFrames(30);
    const long first = frame();
    // The running sequence (and the slide show) end first.
    Tap("LetterButton");
    const long spoken = first + 2;
    app.RunFor(1.5);
    EXPECT_EQ(HeardSince(first), (std::vector<Heard>{{spoken, "L"}, {spoken + 30, "Lion"}}));
    EXPECT_EQ(scroller().currentIndex(), 0);
    EXPECT_FALSE(Active("Stop"));

    // A second tap while the letter is spoken is ignored; one after it has
    // ended (within the second) starts over.
    const long again = frame();
    Tap("LetterButton");
    Tap("LetterButton");
    app.RunFrames(12);
    Tap("LetterButton");
    const long restart = again + 2 + 2 + 12 + 2;
    app.RunFor(1.5);
    EXPECT_EQ(HeardSince(again),
              (std::vector<Heard>{{again + 2, "L"}, {restart, "L"}, {restart + 30, "Lion"}}));
}

TEST_F(LetterInfoTest, ATapPulsesTheLetterWhichEndsWholeWhateverStopsItsSounds) {
    Open("Animals");
    app.RunFor(3);
    rt::SceneObject& button = Get("LetterButton");
    // Drawn once: the letter a child taps is the animated letter's only picture.
    EXPECT_EQ(On<rt::Image>("LetterImage").color().a, 0);
    EXPECT_TRUE(button.IsChildOf(&Get("LetterImage")));
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "the sound button tapped meanwhile" : "alone");
        Tap("LetterButton");
        float largest = 1;
        for (int i = 0; i < 6; ++i) {
            app.RunFrames(1);
            largest = std::max(largest, button.localScale.x);
        }
        EXPECT_GT(largest, 1.05f);
        EXPECT_LE(largest, letter().pulseAmount + 0.02f);
        // The sound button stops the letter's routines; the pulse goes on.
        if (interrupted) Tap("AnimalSoundButton");
        app.RunFor(0.5);
        EXPECT_EQ(button.localScale.x, 1);
        app.RunFor(2);
    }
}

TEST_F(LetterInfoTest, TheSoundButtonsEndTheLetterRoutine) {
    Open("Animals");
    app.RunFor(3);
    const long since = frame();
    Tap("LetterButton");
    app.RunFrames(15);
    Tap("AnimalSoundButton");
    app.RunFor(2);
    EXPECT_EQ(HeardSince(since),
              (std::vector<Heard>{{since + 2, "L"}, {since + 19, "Sound-Lion"}}));
}

TEST_F(LetterInfoTest, TheInformationPanelShowsTheAnimalsText) {
    Open("Animals");
    EXPECT_FALSE(Active("InfoPanel"));
    app.RunFrames(1);
    ASSERT_TRUE(On<rt::Button>("InfoButton").interactable());
    Tap("InfoButton");
    app.RunFrames(1);
    EXPECT_TRUE(Active("InfoPanel"));
    EXPECT_EQ(Get("InfoPanel").GetSiblingIndex(), Get("InfoPanel").parent()->childCount() - 1);
    EXPECT_EQ(On<rt::Text>("InfoPanel/InfoText").text(),
              "The lion is called the king of the animals.");

    Tap("CloseInfo");
    EXPECT_FALSE(Active("InfoPanel"));
    EXPECT_EQ(Get("InfoPanel").GetSiblingIndex(), 0);

    // Zebra has no text: the button cannot be pressed and nothing opens.
    Tap("InfoButton");
    app.RunFrames(1);
    scroller().GoToPanel(1);
    EXPECT_FALSE(Active("InfoPanel")) << "a panel change closes it";
    app.RunFrames(1);
    EXPECT_FALSE(On<rt::Button>("InfoButton").interactable());
    Tap("InfoButton");
    app.RunFrames(1);
    EXPECT_FALSE(Active("InfoPanel"));
}

TEST_F(LetterInfoTest, TheInformationTextLosesTrailingBlanksAndLineEnds) {
    struct Case {
        const char* file;
        const char* shown;
    };
    for (const Case& c :
         {Case{"Lions roar.\n", "Lions roar."}, Case{"Lions roar.\r\n", "Lions roar."},
          Case{"Lions\nroar. \t\n\n", "Lions\nroar."}, Case{"  Lions roar.", "  Lions roar."},
          Case{" \n\r\n", ""}}) {
        SCOPED_TRACE(c.file);
        WriteText("Images/Animals/Cartoons/View/Lion/Info.txt", c.file);
        Open("Animals");
        app.RunFrames(1);
        EXPECT_EQ(On<InfoAnimal>("InfoButton").infoText, c.shown);
        // A text of nothing but blanks is no text: the button cannot be pressed.
        EXPECT_EQ(On<rt::Button>("InfoButton").interactable(), *c.shown != '\0');
        Tap("InfoButton");
        app.RunFrames(1);
        EXPECT_EQ(Active("InfoPanel"), *c.shown != '\0');
        if (*c.shown) {
            EXPECT_EQ(On<rt::Text>("InfoPanel/InfoText").text(), c.shown);
        }
    }
}

}  // namespace
