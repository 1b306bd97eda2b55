/*
 * Drives the event system through a headless app: a layout is built, pointer actions are queued,
 * frames are run, and the events that reached the controls are compared with expected lines. Small
 * components here act as hit targets, input gates and handlers, and the handlers append to one
 * shared log that each check empties. Pointer actions take effect only when a frame runs, so the
 * frames between them decide which positions the event system gets to see. Expected positions
 * follow from a 1920x1080 screen whose centre is (960, 540).
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/ui/Button.h"
#include "support/TestRuntime.h"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

// What the pointer can hit.
class Hitbox : public Component, public RaycastTarget {
  public:
    // The described name is the key under which a layout may set the field. The layouts in these
    // tests leave it out, so hitboxes start hittable.
    static void Describe(TypeBuilder<Hitbox>& t) { t.Field("hittable", &Hitbox::hittable); }
    bool raycastTarget() const override { return hittable; }
    bool hittable = true;
};

// Stops input to its subtree while closed.
class Gate : public Component, public InputGate {
  public:
    static void Describe(TypeBuilder<Gate>& t) { t.Field("open", &Gate::open); }
    bool takesInput() const override { return open; }
    bool open = true;
};

// Records every pointer event it gets as "<object>.<event>" into `log`.
class Recorder : public Component {
  public:
    // Null until a test points it at its own list, which it does after the layout is built. Events
    // arriving before that are dropped by Note.
    Lines* log = nullptr;

  protected:
    // Uses the object's plain name, not its path, so objects whose events must be told apart need
    // different names.
    void Note(const std::string& what) {
        if (log) log->push_back(sceneObject().name() + "." + what);
    }
};

// A button-like control.
class Pressable : public Recorder,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler,
                  public Selectable {
  public:
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
};

class Draggable : public Recorder, public DragHandler {
  public:
    void OnBeginDrag(PointerEventData& e) override { Note("begin@" + At(e)); }
    void OnDrag(PointerEventData& e) override { Note("drag@" + At(e)); }
    void OnEndDrag(PointerEventData& e) override { Note("end@" + At(e)); }

  private:
    // Gives x only, cut to whole pixels, as "position+delta": at x 340 after a step of 35 it
    // yields "340+35". The drags in these tests are checked along x alone.
    static std::string At(const PointerEventData& e) {
        return std::to_string(int(e.position.x)) + "+" + std::to_string(int(e.delta.x));
    }
};

// On a 1920x1080 screen, later siblings over earlier ones:
//   Back   760..1160 x 340..740, its Label fills it (hit, no handler)
//   Front  960..1160 x 440..640, over Back's right part
//   Slider 210..510 x 490..590, pressable and draggable
//   List   660..1260 x 20..120, draggable, its pressable Item 910..1010
//   Group  (a gate) holding Blocker over the whole screen
//   Hidden (inactive) over the whole screen
const char* const kScreen = R"({"objects": [{"name": "Canvas",
    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
    {"name": "Back", "rect": {"size": [400, 400]},
     "components": [{"type": "Hitbox"}, {"type": "Pressable"}], "children": [
        {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Hitbox"}]}]},
    {"name": "Front", "rect": {"size": [200, 200]}, "position": [100, 0],
     "components": [{"type": "Hitbox"}, {"type": "Pressable"}]},
    {"name": "Slider", "rect": {"size": [300, 100]}, "position": [-600, 0],
     "components": [{"type": "Hitbox"}, {"type": "Pressable"}, {"type": "Draggable"}]},
    {"name": "List", "rect": {"size": [600, 100]}, "position": [0, -470],
     "components": [{"type": "Hitbox"}, {"type": "Draggable"}], "children": [
        {"name": "Item", "rect": {"size": [100, 100]},
         "components": [{"type": "Hitbox"}, {"type": "Pressable"}]}]},
    {"name": "Group", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Gate", "open": false}], "children": [
        {"name": "Blocker", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Hitbox"}, {"type": "Pressable"}]}]},
    {"name": "Hidden", "active": false,
     "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
     "components": [{"type": "Hitbox"}, {"type": "Pressable"}]}]}]})";

class EventSystemTest : public ::testing::Test {
  protected:
    // The types must be registered before the layout that names them is built. The search passes
    // true to take in inactive objects as well: Hidden starts inactive, and a later test activates
    // it and expects its events in the log.
    EventSystemTest() {
        auto& registry = app.runtime().registry();
        registry.Register<Hitbox>("Hitbox");
        registry.Register<Gate>("Gate");
        registry.Register<Pressable>("Pressable");
        registry.Register<Draggable>("Draggable");
        app.BuildLayout(kScreen);
        for (Recorder* r : app.runtime().tree().FindObjectsOfType<Recorder>(true)) r->log = &log;
        app.RunFrames(1);
    }

    // Press and release fall in separate frames, so the event system handles the press on its own
    // before it sees the release.
    void Tap(Vector2 at) {
        app.host().Press(at);
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
    std::string Selected() {
        SceneObject* o = app.runtime().events().currentSelectedGameObject();
        return o ? o->name() : "";
    }
    // Hands over the lines and leaves the list empty for the next check. The list object itself
    // stays in place, so the pointers held by the recorders remain valid.
    Lines Take() { return std::exchange(log, {}); }
    // The path must name an existing object, since the result of Find is used without a check.
    template <class T>
    T* On(const std::string& path) {
        return app.Find(path)->GetComponent<T>();
    }

    TestRuntime app;
    Lines log;
};

TEST_F(EventSystemTest, ATapClicksTheTopMostHandlerUnderIt) {
    struct Case {
        const char* what;
        Vector2 at;
        Lines events;
        std::string selected;
    };
    // The order matters for the selection: the tap on nothing follows one that selected Front, so
    // the empty name shows that the selection was cleared. The edge cases pin the borders: (960,
    // 440) is Front's lowest corner and still hits it, while x 759 is one pixel short of Back,
    // which begins at 760.
    const Case cases[] = {
        {"on the back panel", {800, 400}, {"Back.down", "Back.up", "Back.click"}, "Back"},
        {"on the front panel over the back",
         {1000, 540},
         {"Front.down", "Front.up", "Front.click"},
         "Front"},
        {"on its very edge", {960, 440}, {"Front.down", "Front.up", "Front.click"}, "Front"},
        {"on nothing", {100, 100}, {}, ""},
        {"just outside the back", {759, 400}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tap(c.at);
        EXPECT_EQ(Take(), c.events);
        EXPECT_EQ(Selected(), c.selected);
    }
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnThePressedControl) {
    struct Case {
        const char* what;
        std::vector<Vector2> path;  // pressed at the first point, released at the last
        Lines events;
    };
    // The pressed control gets the up event wherever the pointer is released, but the click only
    // if it is released over that control. In the case that goes off and back, the pointer travels
    // about 700 pixels and still clicks, because neither Back nor its parent handles drags. The
    // points (1100, 700) and (800, 400) both hit Back's Label, which has no handlers, so press and
    // release both go to Back.
    const Case cases[] = {
        {"released off it", {{800, 400}, {100, 100}}, {"Back.down", "Back.up"}},
        {"released on another control", {{800, 400}, {1000, 540}}, {"Back.down", "Back.up"}},
        {"moved off and back",
         {{800, 400}, {100, 100}, {810, 400}},
         {"Back.down", "Back.up", "Back.click"}},
        {"released on its child",
         {{1100, 700}, {800, 400}},
         {"Back.down", "Back.up", "Back.click"}},
        {"pressed on nothing, released on it", {{100, 100}, {800, 400}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.host().Press(c.path.front());
        app.RunFrames(1);
        // Starts at 1 because the first point was the press. Each point gets its own frame, so the
        // pointer is really seen off the control before it comes back.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            app.host().MoveTo(c.path[i]);
            app.RunFrames(1);
        }
        app.host().Release();
        app.RunFrames(1);
        EXPECT_EQ(Take(), c.events);
    }
}

TEST_F(EventSystemTest, ADragBeyondTheThresholdIsNoClick) {
    app.host().Press({300, 540});
    app.RunFrames(1);
    for (float x : {305.0f, 340.0f, 360.0f}) {
        app.host().MoveTo({x, 540});
        app.RunFrames(1);
    }
    app.host().Release();
    app.RunFrames(1);
    // The move to 305 is only 5 pixels from the press and starts no drag. At 340 it is 40 away, so
    // begin and the first drag arrive in one frame. Each delta is the step since the previous
    // position, not since the press: 340 - 305 = 35, then 360 - 340 = 20. The release brings no
    // movement, so the end event has delta 0, and it comes after the up event.
    EXPECT_EQ(Take(), (Lines{"Slider.down", "Slider.begin@340+35", "Slider.drag@340+35",
                             "Slider.drag@360+20", "Slider.up", "Slider.end@360+0"}));

    // A short wobble stays a click.
    app.host().Press({300, 540});
    // The pointer ends about 9.4 pixels from the press (8 across, 5 up), still too little for a
    // drag. Press, move and release are queued for one single frame and must be handled in that
    // order.
    app.host().MoveTo({308, 545});
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Slider.down", "Slider.up", "Slider.click"}));
}

// Item handles presses but not drags, so the drag goes to its parent List. The pointer stops at x
// 1000, still within Item's 910..1010, so it is the drag that takes the click away, not a release
// outside the control.
TEST_F(EventSystemTest, DraggingAControlsParentCancelsTheControlsClick) {
    app.host().Press({960, 70});
    app.RunFrames(1);
    app.host().MoveTo({1000, 70});
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Item.down", "List.begin@1000+40", "List.drag@1000+40", "Item.up",
                             "List.end@1000+0"}));
    // Selection does not depend on the click: Item stays selected although its click was
    // cancelled.
    EXPECT_EQ(Selected(), "Item");
}

TEST_F(EventSystemTest, InactiveGatedAndUnhittableObjectsLetThePointerThrough) {
    struct Case {
        const char* what;
        bool hiddenActive, gateOpen, gateEnabled, frontHittable, frontHitboxEnabled;
        std::string receiver;  // of a tap on Front
    };
    // The tapped point lies in Front, Back, Blocker and Hidden at once, so the receiver shows
    // which layer was the topmost one open to input. Hidden is the last sibling and wins when
    // active, then Blocker, then Front, then Back. A gate holds input back only while it is both
    // enabled and closed, which is why the disabled gate lets Blocker receive the tap even with
    // open set to false.
    const Case cases[] = {
        {"as built", false, false, true, true, true, "Front"},
        {"open gate", false, true, true, true, true, "Blocker"},
        {"disabled gate", false, false, false, true, true, "Blocker"},
        {"active cover", true, false, true, true, true, "Hidden"},
        {"front not a target", false, false, true, false, true, "Back"},
        {"front's hitbox disabled", false, false, true, true, false, "Back"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the five switches afresh, because the objects live through the whole
        // table and would otherwise keep the state of the case before.
        app.Find("Hidden")->SetActive(c.hiddenActive);
        On<Gate>("Group")->open = c.gateOpen;
        On<Gate>("Group")->SetEnabled(c.gateEnabled);
        On<Hitbox>("Front")->hittable = c.frontHittable;
        On<Hitbox>("Front")->SetEnabled(c.frontHitboxEnabled);
        Tap({1000, 540});
        EXPECT_EQ(Take(), (Lines{c.receiver + ".down", c.receiver + ".up", c.receiver + ".click"}));
    }
}

TEST_F(EventSystemTest, TheSelectedObjectIsTheNearestSelectable) {
    // The label has no handler: its panel is pressed and selected.
    Tap({800, 400});
    EXPECT_EQ(Selected(), "Back");
    // A hit without a selectable above it clears the selection.
    SceneObject* plain = app.runtime().tree().CreateObject("Plain", app.Find("Canvas"));
    // An object made in code has to be given its rectangle by hand. At 400 below the centre and 50
    // wide it covers 935..985 x 115..165, so the tap at (960, 140) hits it and passes above List,
    // which ends at y 120.
    plain->hasRect = true;
    plain->rect.sizeDelta = {50, 50};
    plain->localPosition = {0, -400, 0};
    plain->AddComponent<Hitbox>();
    Tap({960, 140});
    EXPECT_EQ(Selected(), "");
    // The log was not emptied between the two taps, so this also shows that the tap on the plain
    // object sent no events.
    EXPECT_EQ(Take(), (Lines{"Back.down", "Back.up", "Back.click"}));

    Tap({1000, 540});
    // Front is the selected object when it is destroyed. The selection must then read as none
    // rather than lead to an object that is gone.
    app.runtime().tree().Destroy(app.Find("Front"));
    app.RunFrames(1);
    EXPECT_EQ(Selected(), "");
}

TEST_F(EventSystemTest, IsPointerOverGameObjectFollowsTheMouseAndTouches) {
    EventSystem& events = app.runtime().events();
    Input& input = app.runtime().input();
    const std::pair<Vector2, bool> mouse[] = {
        {{800, 400}, true}, {{100, 100}, false}, {{1000, 540}, true}};
    for (const auto& [at, over] : mouse) {
        // Goes straight to the input with the mouse's own pointer id and no button down, since
        // hovering alone has to count.
        input.Queue({PointerAction::Kind::Move, kMousePointer, at});
        app.RunFrames(1);
        EXPECT_EQ(events.IsPointerOverGameObject(kMousePointer), over) << at.x << "," << at.y;
    }

    EXPECT_FALSE(events.IsPointerOverGameObject(0));  // no touch
    app.host().Press({800, 400});
    app.RunFrames(1);
    EXPECT_TRUE(events.IsPointerOverGameObject(0));
    app.host().MoveTo({100, 100});
    app.RunFrames(1);
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
    // Move and release are handled in one frame. The touch still counts during the frame in which
    // it lifts, so a check made then can see what it was over, and it is forgotten one frame
    // later.
    app.host().MoveTo({800, 400});
    app.host().Release();
    app.RunFrames(1);
    EXPECT_TRUE(events.IsPointerOverGameObject(0));  // lifted over it in this frame
    app.RunFrames(1);
    EXPECT_FALSE(events.IsPointerOverGameObject(0));
}

TEST_F(EventSystemTest, TouchesAreTrackedApart) {
    Input& input = app.runtime().input();
    app.host().Press({800, 400});
    app.RunFrames(1);
    // The host's press drives pointer 0, so the second touch is queued directly under id 1. Its
    // whole tap on Front happens while pointer 0 is held down on Back, and Back must still get its
    // own up and click afterwards.
    input.Queue({PointerAction::Kind::Down, 1, {1000, 540}});
    app.RunFrames(1);
    input.Queue({PointerAction::Kind::Up, 1, {1000, 540}});
    app.RunFrames(1);
    app.host().Release();
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Back.down", "Front.down", "Front.up", "Front.click", "Back.up",
                             "Back.click"}));
}

// Objects are placed from the root down in each walk: a change to any
// transform field of an ancestor moves a descendant's rectangle and where
// the pointer hits it, in the same frame.
TEST(EventSystemPlacement, MovingAnAncestorMovesItsDescendantsRectAndHit) {
    TestRuntime app;
    app.runtime().registry().Register<Hitbox>("Hitbox");
    app.runtime().registry().Register<Pressable>("Pressable");
    app.BuildLayout(R"({"objects": [{"name": "Outer",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
        {"name": "Panel", "rect": {"size": [400, 200]}, "children": [
            {"name": "Knob", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
             "pivot": [1, 0.5], "size": [100, 100]},
             "components": [{"type": "Hitbox"}, {"type": "Pressable"}]}]}]}]})");
    Lines log;
    for (Recorder* r : app.runtime().tree().FindObjectsOfType<Recorder>(true)) r->log = &log;
    SceneObject* outer = app.Find("Outer");
    SceneObject* panel = app.Find("Panel");
    SceneObject* knob = app.Find("Knob");
    EventSystem& events = app.runtime().events();
    // At rest the knob is the panel's right end: 1060..1160 x 490..590.
    const Rect atRest{1060, 490, 100, 100};
    struct Case {
        const char* what;
        std::function<void()> change;
        Rect expected;
    };
    // At rest the panel spans 760..1160 x 440..640 and the knob hangs by its right edge from the
    // point (1160, 540). Scaling by 2 and 0.5 moves that point to 960 + 400 = 1360 and makes the
    // knob 200 x 50, hence 1160..1360 x 515..565. Turning by 180 degrees carries it to the left
    // end, 760..860. With anchors at 0.25 the panel's centre is x 480 and its right edge 680, so
    // the knob starts at 580.
    const Case cases[] = {
        {"the panel moved",
         [&] {
             panel->localPosition = {-500, 300, 0};
         },
         {560, 790, 100, 100}},
        {"the panel scaled",
         [&] {
             panel->localScale = {2, 0.5f, 1};
         },
         {1160, 515, 200, 50}},
        {"the panel turned",
         [&] {
             panel->localEulerAngles = {0, 0, 180};
         },
         {760, 490, 100, 100}},
        {"the panel resized",
         [&] {
             panel->rect.sizeDelta = {800, 200};
         },
         {1260, 490, 100, 100}},
        {"the panel re-anchored",
         [&] {
             panel->rect.anchorMin = panel->rect.anchorMax = {0.25f, 0.5f};
         },
         {580, 490, 100, 100}},
        {"the outer object moved",
         [&] {
             outer->localPosition = {0, -400, 0};
         },
         {1060, 90, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same objects serve all the cases, so each field that a case may change is put back
        // first. Otherwise the changes would add up and the check at rest would fail.
        panel->localPosition = {};
        panel->localScale = {1, 1, 1};
        panel->localEulerAngles = {};
        panel->rect.sizeDelta = {400, 200};
        panel->rect.anchorMin = panel->rect.anchorMax = {0.5f, 0.5f};
        outer->localPosition = {};
        EXPECT_EQ(knob->ScreenRect(), atRest);
        EXPECT_EQ(events.Raycast(atRest.center()), knob);

        c.change();
        // No frame runs between the change and these reads, so both the rectangle and the raycast
        // must work from the current field values. The tolerance takes up float rounding, for
        // instance from the turn by 180 degrees.
        const Rect r = knob->ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
        EXPECT_EQ(events.Raycast(c.expected.center()), knob);
        // None of the expected rectangles contains the old centre (1110, 540), so a hit there
        // would come from a stale placement.
        EXPECT_EQ(events.Raycast(atRest.center()), nullptr);
        // A tap where the knob is now presses it.
        app.host().Press(c.expected.center());
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
        EXPECT_EQ(std::exchange(log, {}), (Lines{"Knob.down", "Knob.up", "Knob.click"}));
    }
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// A scroll view's content is hit only inside the view: a button of it
// scrolled out to the right lets a tap through to what lies under it there.
TEST(ScrollViewHitTest, ContentOutsideTheViewTakesNoTaps) {
    TestRuntime app;
    // View covers x 760..1160. Content is centred at 960 + 600 = 1560, which puts In at 960,
    // inside the view, and Out at 1560 - 100 = 1460, outside it. Below is centred at 960 + 500 =
    // 1460 too, so it lies exactly under Out. As View comes after Below, Out would win the tap if
    // the view did not clip it.
    app.BuildLayout(R"({"objects": [{"name": "Canvas",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "children": [
        {"name": "Below", "rect": {"size": [200, 200]}, "position": [500, 0],
         "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "View", "rect": {"size": [400, 400]},
         "components": [{"type": "Image"}, {"type": "ScrollView", "content": "View/Content"}],
         "children": [{"name": "Content", "rect": {"size": [1600, 400]}, "position": [600, 0],
           "children": [
             {"name": "In", "rect": {"size": [200, 200]}, "position": [-600, 0],
              "components": [{"type": "Image"}, {"type": "Button"}]},
             {"name": "Out", "rect": {"size": [200, 200]}, "position": [-100, 0],
              "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]}]})");
    app.RunFrames(1);
    Lines clicked;
    // The name is captured by value because the loop variable changes, while the list is captured
    // by reference and has to outlive the app's use of the listeners.
    for (const char* name : {"Below", "In", "Out"})
        app.Find(name)->GetComponent<Button>()->onClick.AddListener(
            [&clicked, name] { clicked.push_back(name); });
    for (const char* name : {"In", "Out"}) {
        // For Out this is the point (1460, 540), where the tap is expected to reach Below.
        app.host().Press(app.Find(name)->ScreenRect().center());
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
    EXPECT_EQ(clicked, (Lines{"In", "Below"}));
}

}  // namespace
}  // namespace rt
