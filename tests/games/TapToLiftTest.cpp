// Taps instead of drags: what a sequence of taps (and drags) on items and
// places makes of the items, as their own drag handlers and trigger areas
// see it. Items are probes that follow the finger and write down their
// drags and the areas they meet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/TapToLift.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Triggers.h"
#include "support/TestRuntime.h"

namespace {

using Journal = std::vector<std::string>;

class LiftProbe : public rt::Component, public rt::DragHandler, public LiftableItem {
  public:
    bool canLift = true;
    Journal* journal = nullptr;
    int drags = 0;
    rt::Vector2 lastDrag;

    bool CanLift() const override { return canLift; }
    void OnBeginDrag(rt::PointerEventData& /*event*/) override { Write("begin"); }
    void OnDrag(rt::PointerEventData& event) override {
        sceneObject().SetPosition({event.position.x, event.position.y, 0});
        lastDrag = event.position;
        ++drags;
        // One line for a run of steps.
        if (journal->empty() || journal->back() != sceneObject().name() + " drag") Write("drag");
    }
    void OnEndDrag(rt::PointerEventData& /*event*/) override { Write("end"); }
    void OnTriggerEnter2D(rt::TriggerArea& other) override {
        Write("met " + other.sceneObject().name());
    }
    static void Describe(rt::TypeBuilder<LiftProbe>& t) { t.Field("canLift", &LiftProbe::canLift); }

  private:
    void Write(const std::string& what) { journal->push_back(sceneObject().name() + " " + what); }
};

// Items A and B and an item that takes no drags; the place Place at the
// right, Middle on the way from A to it; nothing at the bottom.
std::string Scene(bool itemsArePlaces) {
    auto item = [](const char* name, int x, int y, bool lift) {
        return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               ", " + std::to_string(y) + R"(], "rect": {"size": [150, 150]},
               "components": [{"type": "Image"}, {"type": "TriggerArea"},
               {"type": "LiftProbe", "canLift": )" +
               (lift ? "true" : "false") + "}]}";
    };
    return R"({"objects": [{"name": "Holder", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
        "size": [0, 0]}, "components": [{"type": "TapToLift", "itemsArePlaces": )" +
           std::string(itemsArePlaces ? "true" : "false") + R"(}], "children": [)" +
           item("A", -600, 0, true) + ", " + item("B", -300, -300, true) + ", " +
           item("Still", 300, 300, false) +
           R"(, {"name": "Middle", "rect": {"size": [100, 100]},
                 "components": [{"type": "TriggerArea"}]},
               {"name": "Place", "position": [600, 0], "rect": {"size": [200, 200]},
                 "components": [{"type": "Image", "raycastTarget": false},
                                {"type": "TriggerArea"}]}]}]})";
}

class LiftScene {
  public:
    explicit LiftScene(bool itemsArePlaces) {
        app.registry().Register<LiftProbe>("LiftProbe");
        app.BuildLayout(Scene(itemsArePlaces));
        for (const char* name : {"A", "B", "Still"})
            app.Find(name)->GetComponent<LiftProbe>()->journal = &journal;
        app.RunFrames(1);
    }
    Journal journal;  // outlives the probes
    TestRuntime app;

    TapToLift& lift() { return *app.Find("Holder")->GetComponent<TapToLift>(); }
    rt::Vector2 Centre(const std::string& name) {
        // "-": a spot where nothing lies.
        return name == "-" ? rt::Vector2{960, 100} : app.Find(name)->ScreenRect().center();
    }
    // "A": a tap on A; "~A": a drag of A by 200 units.
    void Do(const std::string& step) {
        const bool drag = step[0] == '~';
        const rt::Vector2 at = Centre(drag ? step.substr(1) : step);
        app.host().Press(at);
        app.RunFrames(1);
        if (drag)
            for (int i = 1; i <= 5; ++i) {
                app.host().MoveTo(at + rt::Vector2{40.0f * float(i), 0});
                app.RunFrames(1);
            }
        app.host().Release();
        app.RunFrames(1);
    }
};

TEST(TapToLift, WhatTapsMakeOfTheItems) {
    const Journal carryA = {"A begin",     "A drag", "A met Middle", "A drag",
                            "A met Place", "A drag", "A end"};
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        bool itemsArePlaces;
        Journal journal;
        const char* lifted;  // "" for none
    };
    for (const Case& c : {
             Case{"a tap lifts an item", {"A"}, false, {}, "A"},
             Case{"a second tap puts it down", {"A", "A"}, false, {}, ""},
             Case{"a tap on nothing puts it down", {"A", "-"}, false, {}, ""},
             Case{"a tap on a place carries it there", {"A", "Place"}, false, carryA, ""},
             Case{"a tap on another item lifts that one", {"A", "B"}, false, {}, "B"},
             Case{"where items are places, it is carried onto the other",
                  {"A", "B"},
                  true,
                  {"A begin", "A drag", "A met B", "B met A", "A drag", "A end"},
                  ""},
             Case{"an item that takes no drags now is not lifted",
                  {"Still", "Place"},
                  false,
                  {},
                  ""},
             Case{"but it lies in a place like any other",
                  {"A", "Still"},
                  false,
                  {"A begin", "A drag", "A met Still", "Still met A", "A drag", "A end"},
                  ""},
             Case{"taps during a carry change nothing", {"A", "Place", "B"}, false, carryA, ""},
             Case{"a drag puts the lifted item down",
                  {"A", "~B"},
                  false,
                  {"B begin", "B drag", "B end"},
                  ""},
         }) {
        SCOPED_TRACE(c.what);
        LiftScene scene(c.itemsArePlaces);
        TestRuntime& app = scene.app;
        const rt::Vector2 placeAt = scene.Centre("Place");
        for (const std::string& step : c.steps) scene.Do(step);
        app.RunFrames(20);
        EXPECT_EQ(scene.journal, c.journal);
        rt::SceneObject* lifted = scene.lift().lifted();
        EXPECT_EQ(lifted ? lifted->name() : "", c.lifted);
        for (const char* name : {"A", "B", "Still"})
            EXPECT_FLOAT_EQ(app.Find(name)->localScale.x, std::string(name) == c.lifted ? 1.12f : 1)
                << name;
        if (c.journal == carryA) {
            // A step a frame for 0.3 s, the last one at the place's centre.
            const LiftProbe& a = *app.Find("A")->GetComponent<LiftProbe>();
            EXPECT_EQ(a.drags, 9);
            EXPECT_EQ(a.lastDrag, placeAt);
        }
    }
}

}  // namespace
