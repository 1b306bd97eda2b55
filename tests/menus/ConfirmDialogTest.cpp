// The dialog in its two modes: which buttons show, when it comes up, and
// how each of its buttons and a tap outside the box hide it.

#include <gtest/gtest.h>

#include <string>

#include "menus/ConfirmDialog.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

// The dialog first among the screen's children, under an opaque panel; the
// box's own button only keeps taps on the box from reaching the shade's.
constexpr const char* kScreen = R"({"objects": [{"name": "Canvas",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
  "components": [{"type": "ConfirmDialog"}],
  "children": [
    {"name": "ConfirmDialog", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "BG", "rect": {"size": [800, 500]},
       "components": [{"type": "Image"}, {"type": "Button"}],
       "children": [
         {"name": "Title", "position": [0, 180], "rect": {"size": [700, 80]}, "components": [{"type": "Text"}]},
         {"name": "MSG", "position": [0, 50], "rect": {"size": [700, 160]}, "components": [{"type": "Text"}]},
         {"name": "CancelButton", "position": [-200, -170], "rect": {"size": [240, 100]},
          "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "ConfirmButton", "position": [200, -170], "rect": {"size": [240, 100]},
          "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "ConfirmOKButton", "position": [0, -170], "rect": {"size": [240, 100]},
          "components": [{"type": "Image"}, {"type": "Button"}]}]}]},
    {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Image"}]}]}]})";

// Googletest makes a new fixture for each test, so `confirmed` starts at 0 and the dialog lies
// behind the panel again whatever the test before it did. Within one test both carry over from
// case to case.
class ConfirmDialogTest : public ::testing::Test {
  protected:
    TestRuntime app;
    int confirmed = 0;

    void SetUp() override {
        app.BuildLayout(kScreen);
        // The screen's own action, bound before the dialog's listener as a layout binding is.
        app.Find("ConfirmButton")->GetComponent<rt::Button>()->onClick.AddListener([this] {
            ++confirmed;
        });
        app.RunFrames(1);
    }
    ConfirmDialog& dialog() { return *app.runtime().tree().FindObjectOfType<ConfirmDialog>(); }
    // Being up is a matter of drawing order, not of the active flag: the canvas has two children,
    // so the dialog is hidden behind the opaque panel at index 0 and on top of it at index 1.
    bool Shown() {
        rt::SceneObject* d = app.Find("ConfirmDialog");
        return d->GetSiblingIndex() == d->parent()->childCount() - 1;
    }
    bool Active(const char* path) { return app.Find(path)->activeSelf(); }
    std::string Label(const char* path) { return app.Find(path)->GetComponent<rt::Text>()->text(); }
    // Press and release each get a frame of their own, so a tap takes two frames. Tests that count
    // frames start counting after those two.
    void TapAt(rt::Vector2 point) {
        app.host().Press(point);
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
    // The tap goes in at a screen position and is not handed to the object, so it tells something
    // about the button only while the dialog is on top.
    void Tap(const char* path) { TapAt(app.Find(path)->ScreenRect().center()); }
};

TEST_F(ConfirmDialogTest, EachModeShowsItsButtonsTheConfirmationAtOnceTheMessageAFifthLater) {
    struct Case {
        bool message;
        int framesHidden;
    };
    // Both cases use the same dialog, so the message also has to undo the button choice the
    // confirmation left behind.
    for (const Case& c : {Case{false, 0}, Case{true, 5}}) {
        ASSERT_FALSE(Shown());
        if (c.message)
            dialog().ShowMessageBox("Mute Music", "All quiet");
        else
            dialog().ShowDialog("Reset Settings", "Are you sure?");
        EXPECT_EQ(Label("Title"), c.message ? "Mute Music" : "Reset Settings");
        EXPECT_EQ(Label("MSG"), c.message ? "All quiet" : "Are you sure?");
        // Texts and buttons are checked before any frame runs: they change with the call itself,
        // even for a message that is still waiting behind the panel.
        EXPECT_EQ(Active("CancelButton"), !c.message);
        EXPECT_EQ(Active("ConfirmButton"), !c.message);
        EXPECT_EQ(Active("ConfirmOKButton"), c.message);
        // 0.2 s is six frames: hidden for five, on top in the sixth.
        for (int frame = 0; frame < c.framesHidden; ++frame) {
            // The check comes before the step, so the loop sees the message hidden after 0 to 4
            // frames. The state after exactly five is checked in the confirming test below.
            EXPECT_FALSE(Shown()) << frame;
            app.RunFrames(1);
        }
        if (c.message) app.RunFrames(1);
        EXPECT_TRUE(Shown()) << c.message;
        Tap(c.message ? "ConfirmOKButton" : "CancelButton");
        EXPECT_FALSE(Shown());
        // Hiding puts the dialog back to the first place among its siblings, which is also what
        // the next case asserts before it starts.
        EXPECT_EQ(app.Find("ConfirmDialog")->GetSiblingIndex(), 0);
    }
    EXPECT_EQ(confirmed, 0);
}

TEST_F(ConfirmDialogTest, ATapOutsideTheBoxHidesEitherModeWithoutConfirming) {
    for (bool message : {false, true}) {
        if (message) {
            dialog().ShowMessageBox("Title", "Text");
            app.RunFrames(6);
        } else {
            dialog().ShowDialog("Title", "Text");
        }
        ASSERT_TRUE(Shown());
        // On the box itself (between its texts and buttons) nothing happens.
        TapAt(app.Find("BG")->ScreenRect().center() + rt::Vector2{0, -40});
        // The tapped point is 40 units below the box's centre. Relative to that centre the MSG
        // text spans -30 to 130 and the buttons -220 to -120, so -40 meets only the box.
        EXPECT_TRUE(Shown()) << message;
        // A point near the screen's corner is well outside the centred 800 by 500 box, but still
        // on the shade, which fills the screen.
        TapAt({40, 40});
        EXPECT_FALSE(Shown()) << message;
    }
    EXPECT_EQ(confirmed, 0);
}

TEST_F(ConfirmDialogTest, ConfirmingRunsTheScreensActionAndAMessageFromItComesUpOnTop) {
    // This listener asks for a message from inside the very click that closes the confirmation.
    // Closing must not cancel the message, and the message must not keep the confirmation up.
    app.Find("ConfirmButton")->GetComponent<rt::Button>()->onClick.AddListener([this] {
        dialog().ShowMessageBox("Done", "It is done");
    });
    dialog().ShowDialog("Reset Settings", "Are you sure?");
    Tap("ConfirmButton");
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Active("ConfirmOKButton"));
    EXPECT_FALSE(Active("ConfirmButton"));
    app.RunFrames(5);
    EXPECT_FALSE(Shown());
    app.RunFrames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Label("Title"), "Done");
}

}  // namespace
