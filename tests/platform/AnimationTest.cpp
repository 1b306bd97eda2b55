/*
 * Drives an animation controller through small JSON layouts and checks which state it is in, how
 * far its clip has run, which handlers its events called and what its curves wrote. A test builds
 * a scene, sets parameters or calls Play, advances a fixed number of frames and then compares.
 * Parameters may be set before the first frame, since building the scene runs none. Within a frame
 * the transition is taken first and the frame's time then goes to the new state, so the expected
 * values depend on exact frame counts. Event calls are recorded by components on the animated
 * object, and faults are counted in the developer log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Graphic.h"
#include "support/TestRuntime.h"

using rt::AnimationController;

namespace {

// Seconds that one frame of RunFrames advances; six frames make 0.2 s. For a clip of length 1 at
// speed 1 this is also the normalized time gained per frame.
constexpr float kFrame = 1.0f / 30;

// Records the animation events that reach it; some handlers act on the object.
class Probe : public rt::Component {
  public:
    // Kept in the order of arrival, so a comparison checks order and repeats as well as which
    // handlers ran.
    std::vector<std::string> calls;
    void Started() { calls.push_back("Started"); }
    void Note(const std::string& text) { calls.push_back("Note:" + text); }
    // Runs from inside the controller's own step, so the object goes inactive while its clip is
    // still being played.
    void Hide() { sceneObject().SetActive(false); }
    void Vanish() { sceneObject().tree().Destroy(&sceneObject()); }
    static void Describe(rt::TypeBuilder<Probe>& t) {
        t.Handler("Started", &Probe::Started)
            .Handler("Note", &Probe::Note)
            .Handler("Hide", &Probe::Hide)
            .Handler("Vanish", &Probe::Vanish);
    }
};

// A second kind with a handler of the same name.
class Listener : public rt::Component {
  public:
    // Separate from the Probe's list, so a test can tell whether an event reached both components
    // or just the one it named.
    std::vector<std::string> calls;
    void Note(const std::string& text) { calls.push_back("Note:" + text); }
    static void Describe(rt::TypeBuilder<Listener>& t) { t.Handler("Note", &Listener::Note); }
};

// One object "Banner" with a Probe, a Listener and the controller described
// by `controller` (the JSON members after "type"), over children Title,
// Badge and Panel/Hint.
class AnimatedScene {
  public:
    // The two component types must be registered before the layout is built, because the layout
    // names them by string. `more` is pasted directly behind Banner's closing brace, so further
    // objects have to start with a comma.
    explicit AnimatedScene(const std::string& controller, const std::string& more = "") {
        app.runtime().registry().Register<Probe>("Probe");
        app.runtime().registry().Register<Listener>("Listener");
        app.BuildLayout(R"({"objects": [{"name": "Banner", "components": [
            {"type": "Probe"}, {"type": "Listener"},
            {"type": "AnimationController", )" +
                        controller + R"(}],
            "children": [{"name": "Title"}, {"name": "Badge"},
                         {"name": "Panel", "children": [{"name": "Hint"}]}]})" +
                        more + "]}");
        // These pointers do not own anything: they lead into the scene tree held by `app` and hold
        // good while Banner exists.
        banner = app.Find("Banner");
        anim = banner->GetComponent<AnimationController>();
        probe = banner->GetComponent<Probe>();
        listener = banner->GetComponent<Listener>();
    }

    // Developer-log lines of `level` that contain `text`.
    int LogLines(rt::LogLevel level, const std::string& text) {
        // Counts lines rather than testing for one, so that callers can require a fault to be
        // logged exactly once.
        int n = 0;
        for (const auto& line : app.runtime().log().lines())
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    TestRuntime app;
    rt::SceneObject* banner = nullptr;
    AnimationController* anim = nullptr;
    Probe* probe = nullptr;
    Listener* listener = nullptr;
};

// A state machine with one transition of each kind out of "Idle".
const char* const kMachine = R"json(
    "parameters": {"Go": "trigger", "Open": {"bool": false}, "Speed": {"float": 1},
                   "Alarm": {"bool": false}},
    "layers": [{"name": "Base", "default": "Idle",
      "states": {"Idle": {"clip": "Wait", "loop": true}, "ByTrigger": {}, "ByBool": {},
                 "High": {}, "Low": {}, "Alarmed": {"clip": "Wait"}},
      "transitions": [
        {"from": "Idle", "to": "ByTrigger", "trigger": "Go"},
        {"from": "Idle", "to": "ByBool", "conditions": [{"bool": "Open", "equals": true}]},
        {"from": "Idle", "to": "High", "conditions": [{"float": "Speed", "greater": 2}]},
        {"from": "Idle", "to": "Low", "conditions": [{"float": "Speed", "less": 0}]},
        {"from": "Any", "to": "Alarmed", "conditions": [{"bool": "Alarm"}]}]}],
    "clips": {"Wait": {"length": 1, "events": [{"time": 0, "handler": "Started"}]}})json";

}  // namespace

TEST(AnimationController, TransitionsFollowTheirParameters) {
    struct Case {
        const char* name;
        std::function<void(AnimationController&)> act;
        const char* expected;
    };
    // The float cases use 2.5, 2 and -0.5 against "greater 2" and "less 0": the bound itself does
    // not count as above. The last case also sets known parameters through the wrong setter; were
    // "Open" to accept the 5 as true, the machine would end in ByBool.
    const Case cases[] = {
        {"nothing set", [](AnimationController&) {}, "Idle"},
        {"trigger", [](AnimationController& a) { a.SetTrigger("Go"); }, "ByTrigger"},
        {"trigger reset before use",
         [](AnimationController& a) {
             a.SetTrigger("Go");
             a.ResetTrigger("Go");
         },
         "Idle"},
        {"bool", [](AnimationController& a) { a.SetBool("Open", true); }, "ByBool"},
        {"float above", [](AnimationController& a) { a.SetFloat("Speed", 2.5f); }, "High"},
        {"float at the bound", [](AnimationController& a) { a.SetFloat("Speed", 2); }, "Idle"},
        {"float below", [](AnimationController& a) { a.SetFloat("Speed", -0.5f); }, "Low"},
        {"any state", [](AnimationController& a) { a.SetBool("Alarm", true); }, "Alarmed"},
        {"first listed wins",
         [](AnimationController& a) {
             a.SetBool("Open", true);
             a.SetTrigger("Go");
         },
         "ByTrigger"},
        {"unknown names are ignored",
         [](AnimationController& a) {
             a.SetTrigger("Nope");
             a.SetBool("Speed", true);
             a.SetFloat("Open", 5);
         },
         "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case, since parameters and the current state would otherwise carry
        // over into the next one.
        AnimatedScene scene(kMachine);
        // Lets Idle play a frame first, so the change made by the case has to take effect in the
        // single frame that follows.
        scene.app.RunFrames(1);
        c.act(*scene.anim);
        scene.app.RunFrames(1);
        EXPECT_EQ(scene.anim->currentStateName(), c.expected);
    }
}

TEST(AnimationController, TriggersWaitForTheirTransitionAndAreConsumed) {
    AnimatedScene scene(kMachine);
    // Set before the first frame, which is enough for that frame to leave Idle already.
    scene.anim->SetBool("Open", true);
    scene.app.RunFrames(1);
    ASSERT_EQ(scene.anim->currentStateName(), "ByBool");
    // No transition out of ByBool uses Go: it stays set until Idle is back.
    scene.anim->SetTrigger("Go");
    scene.app.RunFrames(3);
    // ByTrigger is listed before ByBool and would win here anyway. Clearing Open matters for the
    // last check: left true, it would pull the machine out of Idle again.
    scene.anim->SetBool("Open", false);
    scene.anim->Play("Idle");
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->currentStateName(), "ByTrigger");
    // Go was used up by the transition just taken, so Idle now holds although nobody reset the
    // trigger.
    scene.anim->Play("Idle");
    scene.app.RunFrames(2);
    EXPECT_EQ(scene.anim->currentStateName(), "Idle");
}

TEST(AnimationController, AnyStateDoesNotRestartTheStateItLeadsTo) {
    AnimatedScene scene(kMachine);
    // Alarm stays true throughout, so the condition of the transition from Any is met again in the
    // frames after Alarmed has been entered.
    scene.anim->SetBool("Alarm", true);
    scene.app.RunFrames(10);
    EXPECT_EQ(scene.anim->currentStateName(), "Alarmed");
    // The clip is 1 s long, so ten frames give 10/30. A restart per frame would leave the time at
    // 1/30. The frame that took the transition counts too.
    EXPECT_NEAR(scene.anim->normalizedTime(), 10 * kFrame, 1e-5);
}

TEST(AnimationController, OnEndWaitsForTheClipAndAStateWithoutClipPassesAtOnce) {
    AnimatedScene scene(R"json(
        "parameters": {"Close": "trigger"},
        "layers": [{"default": "Opened",
          "states": {"Opened": {"clip": "Idle", "loop": true}, "Closing": {"clip": "Close"},
                     "Gone": {}, "Back": {"clip": "Idle"}},
          "transitions": [{"from": "Opened", "to": "Closing", "trigger": "Close"},
                          {"from": "Closing", "to": "Gone", "onEnd": true},
                          {"from": "Gone", "to": "Back", "onEnd": true}]}],
        "clips": {"Idle": {"length": 2}, "Close": {"length": 0.5}})json");
    scene.anim->SetTrigger("Close");
    scene.app.RunFrames(15);  // 0.5 s: at the end of Close
    // The first of the 15 frames both takes the trigger and plays 1/30 s of Close, so the clip is
    // exactly at its end. The end is noticed at the start of the next frame, before any time is
    // added.
    EXPECT_EQ(scene.anim->currentStateName(), "Closing");
    EXPECT_FLOAT_EQ(scene.anim->normalizedTime(), 1);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->currentStateName(), "Gone");
    // Gone has no clip to wait for, yet it still lasts one frame: the two onEnd transitions are
    // not chained within a single step.
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->currentStateName(), "Back");
}

TEST(AnimationController, ALoopingClipWrapsAndEndsEachCycle) {
    AnimatedScene scene(R"json(
        "layers": [{"default": "Spin",
          "states": {"Spin": {"clip": "Turn", "loop": true}, "After": {}},
          "transitions": [{"from": "Spin", "to": "After", "onEnd": true}]}],
        "clips": {"Turn": {"length": 0.2,
          "events": [{"time": 0, "handler": "Note", "component": "Probe", "argument": "top"}]}})json");
    // The clip lasts 0.2 s, which is six frames, so five frames leave it one short of the end at
    // 5/6.
    scene.app.RunFrames(5);
    EXPECT_EQ(scene.anim->currentStateName(), "Spin");
    EXPECT_NEAR(scene.anim->normalizedTime(), 5.0f / 6, 1e-5);
    scene.app.RunFrames(1);  // wraps: the event at 0 fires again
    EXPECT_EQ(scene.probe->calls, (std::vector<std::string>{"Note:top", "Note:top"}));
    // The wrap in the sixth frame counts as an end even though the state loops, and the onEnd
    // transition acts on it one frame later.
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->currentStateName(), "After");
}

TEST(AnimationController, SpeedComesFromTheControllerTheStateAndItsParameter) {
    AnimatedScene scene(R"json(
        "speed": 2,
        "parameters": {"Speed": {"float": 1}},
        "layers": [{"default": "Closing",
          "states": {"Closing": {"clip": "Close", "speed": 0.5, "speedParameter": "Speed"}}}],
        "clips": {"Close": {"length": 0.5,
          "events": [{"time": 0, "handler": "Started"}, {"time": 0.5, "handler": "Note",
                      "argument": "end"}]}})json");
    scene.app.RunFrames(6);  // 2 x 0.5 x 1: real time
    EXPECT_NEAR(scene.anim->normalizedTime(), 0.4, 1e-5);
    EXPECT_EQ(scene.probe->calls, (std::vector<std::string>{"Started"}));

    // The parameter is read while the state plays: the new factor applies from the next frame,
    // without restarting the clip.
    scene.anim->SetFloat("Speed", 3);
    scene.app.RunFrames(3);  // 0.2 + 3 x 0.1 = 0.5: the end event
    EXPECT_FLOAT_EQ(scene.anim->normalizedTime(), 1);
    EXPECT_EQ(scene.probe->calls, (std::vector<std::string>{"Started", "Note:end"}));

    // Backwards from the end to 0: the start event fires as 0 is reached.
    scene.anim->SetFloat("Speed", -1);
    // Keeps the state and its time, so playback runs back from 0.5 s. Fourteen frames leave 0.5 -
    // 14/30 = 1/30 s, which is 1/15 of the clip. Leaving the end does not fire the event there a
    // second time.
    scene.anim->Play("");
    scene.app.RunFrames(14);
    EXPECT_NEAR(scene.anim->normalizedTime(), 1.0f / 15, 1e-5);
    EXPECT_EQ(scene.probe->calls.size(), 2u);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->normalizedTime(), 0);
    EXPECT_EQ(scene.probe->calls, (std::vector<std::string>{"Started", "Note:end", "Started"}));
    // The clip now rests at 0. Its start event belongs to arriving there and must not repeat while
    // the time stands still.
    scene.app.RunFrames(5);
    EXPECT_EQ(scene.probe->calls.size(), 3u);
}

TEST(AnimationController, EventsCallTheNamedHandlers) {
    AnimatedScene scene(R"json(
        "layers": [{"default": "S", "states": {"S": {"clip": "C"}}}],
        "clips": {"C": {"length": 1, "events": [
            {"time": 0.1, "handler": "Note", "argument": "both"},
            {"time": 0.2, "handler": "Note", "component": "Listener", "argument": 7},
            {"time": 0.3, "handler": "Note", "component": "Listener"},
            {"time": 0.4, "handler": "Missing"},
            {"time": 0.5, "handler": "Started", "component": "Listener"}]}})json");
    // Thirty frames are 1 s, the whole clip, so the five events have all come due.
    scene.app.RunFrames(30);
    // An event without a component goes to both components that have the handler; one that names
    // Listener passes the Probe by. That holds for "Started" as well: Listener lacks it, and the
    // Probe is not called in its place.
    EXPECT_EQ(scene.probe->calls, (std::vector<std::string>{"Note:both"}));
    // The number 7 arrives as the text "7", and an event without an argument still calls the
    // handler, with empty text.
    EXPECT_EQ(scene.listener->calls, (std::vector<std::string>{"Note:both", "Note:7", "Note:"}));
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "\"Missing\""), 1);
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "\"Started\""), 1);

    // A second pass through the clip does not log the same faults again.
    scene.anim->Play("S");
    scene.app.RunFrames(30);
    // Three calls per pass: naming the state that is already current starts it from the top, and
    // the faulty events do not stop the others.
    EXPECT_EQ(scene.listener->calls.size(), 6u);
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "\"Missing\""), 1);
}

TEST(AnimationController, CurvesWriteTheirProperties) {
    AnimatedScene scene(R"json(
        "layers": [{"default": "S", "states": {"S": {"clip": "C"}}}],
        "clips": {"C": {"length": 0.4, "curves": [
            {"path": "", "property": "position", "keys": [[0, [0, 0, 0]], [0.4, [40, 80, 4]]]},
            {"path": "Title", "property": "scale",
             "keys": [[0, [1, 1, 1]], [0.2, [2, 0, 1]], [0.4, [1, 1, 1]]]},
            {"path": "Title", "property": "alpha", "keys": [[0, 1], [0.4, 0]]},
            {"path": "Badge", "property": "color", "keys": [[0, "#FF0000"], [0.4, [0, 0, 1, 0.5]]]},
            {"path": "Panel", "property": "alpha", "keys": [[0, 0], [0.4, 1]]},
            {"path": "Panel/Hint", "property": "active",
             "keys": [[0, true], [0.1, false], [0.3, true]]},
            {"path": "Nowhere", "property": "rotation", "keys": [[0, [0, 0, 90]]]}]}})json");
    // The graphics and the group are added after the layout is built but before the first frame,
    // and the curves still have to find them.
    auto* title = scene.app.Find("Title");
    auto* titleGraphic = title->AddComponent<rt::Graphic>();
    auto* badge = scene.app.Find("Badge")->AddComponent<rt::Graphic>();
    auto* panel = scene.app.Find("Panel");
    auto* panelGraphic = panel->AddComponent<rt::Graphic>();
    auto* group = panel->AddComponent<rt::ControlGroup>();
    auto* hint = scene.app.Find("Hint");

    scene.app.RunFrames(6);  // 0.2 s
    EXPECT_NEAR(scene.banner->localPosition.x, 20, 1e-3);
    EXPECT_NEAR(scene.banner->localPosition.y, 40, 1e-3);
    EXPECT_NEAR(scene.banner->localPosition.z, 2, 1e-3);
    // 0.2 s is exactly the middle key of this curve, so the scale is the key's own value. The
    // curves with two keys are halfway: position x goes from 0 to 40 and stands at 20.
    EXPECT_NEAR(title->localScale.x, 2, 1e-4);
    EXPECT_NEAR(title->localScale.y, 0, 1e-4);
    EXPECT_NEAR(titleGraphic->color().a, 0.5, 1e-4);
    // Halfway from opaque red (1, 0, 0, 1) to (0, 0, 1, 0.5) is (0.5, 0, 0.5, 0.75). Alpha is
    // blended with the other channels, and a key may be written as a hex string or as numbers.
    EXPECT_NEAR(badge->color().r, 0.5, 1e-4);
    EXPECT_NEAR(badge->color().b, 0.5, 1e-4);
    EXPECT_NEAR(badge->color().a, 0.75, 1e-4);
    EXPECT_NEAR(group->alpha, 0.5, 1e-4);                  // the group takes the alpha
    EXPECT_EQ(panelGraphic->color(), rt::Color::White());  // not its graphic
    // Activity is stepped, not blended: the key at 0.1 s holds until the one at 0.3 s.
    EXPECT_FALSE(hint->activeSelf());

    scene.app.RunFrames(3);  // 0.3 s: the step to active
    // Midway between the keys at 0.2 s (2) and 0.4 s (1).
    EXPECT_NEAR(title->localScale.x, 1.5, 1e-4);
    EXPECT_TRUE(hint->activeSelf());
    scene.app.RunFrames(10);  // held at the end
    EXPECT_NEAR(scene.banner->localPosition.x, 40, 1e-3);
    EXPECT_NEAR(titleGraphic->color().a, 0, 1e-4);
    // The rotation curve whose path matches no object must not land on another one.
    EXPECT_EQ(scene.app.Find("Banner/Title")->localEulerAngles, rt::Vector3());
    // Nineteen frames have played by now, so the unresolved path is reported once and not per
    // frame.
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "\"Nowhere\""), 1);
}

TEST(AnimationController, PlayJumpsToAStateOrGoesOnFromWhereItStands) {
    AnimatedScene scene(R"json(
        "layers": [{"default": "A", "states": {"A": {"clip": "C"}, "B": {"clip": "C"}}}],
        "clips": {"C": {"length": 1, "events": [{"time": 0, "handler": "Started"}]}})json");
    scene.app.RunFrames(6);
    // Goes on without a restart: 6 + 3 frames give 0.3, and the start event is not called again.
    scene.anim->Play("");
    scene.app.RunFrames(3);
    EXPECT_EQ(scene.anim->currentStateName(), "A");
    EXPECT_NEAR(scene.anim->normalizedTime(), 0.3, 1e-5);
    EXPECT_EQ(scene.probe->calls.size(), 1u);

    scene.anim->Play("Nowhere");
    // State B exists but layer 3 does not. Like the unknown name before it, the call is logged and
    // leaves state and time as they were.
    scene.anim->Play("B", 3);
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "Nowhere"), 1);
    EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, "no layer 3"), 1);
    EXPECT_EQ(scene.anim->currentStateName(), "A");
    EXPECT_NEAR(scene.anim->normalizedTime(), 0.3, 1e-5);

    scene.anim->Play("B");
    // Play resets the time at once, while the start event waits for the next frame.
    EXPECT_EQ(scene.anim->normalizedTime(), 0);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.anim->currentStateName(), "B");
    EXPECT_EQ(scene.probe->calls.size(), 2u);  // B's start event
}

TEST(AnimationController, ReenablingRestartsTheDefaultStates) {
    AnimatedScene scene(kMachine);
    scene.app.RunFrames(3);
    scene.anim->SetBool("Alarm", true);
    scene.app.RunFrames(3);
    ASSERT_EQ(scene.anim->currentStateName(), "Alarmed");
    const float atHide = scene.anim->normalizedTime();
    // Without this the transition from Any would lead straight back to Alarmed once the object is
    // active again.
    scene.anim->SetBool("Alarm", false);

    scene.banner->SetActive(false);
    scene.app.RunFrames(5);  // nothing advances meanwhile
    EXPECT_EQ(scene.anim->normalizedTime(), atHide);
    // One start event from Idle and one from Alarmed, which share the clip.
    EXPECT_EQ(scene.probe->calls.size(), 2u);

    scene.banner->SetActive(true);
    // Checked before any frame has run: activation itself puts the layer back to its default state
    // at time 0.
    EXPECT_EQ(scene.anim->currentStateName(), "Idle");
    EXPECT_EQ(scene.anim->normalizedTime(), 0);
    scene.app.RunFrames(1);
    EXPECT_EQ(scene.probe->calls.size(), 3u);  // its start event, again

    // A disabled controller does not advance either.
    scene.anim->SetEnabled(false);
    scene.app.RunFrames(3);
    // Still the one frame played since reactivation: disabling the component freezes the time and
    // does not reset it.
    EXPECT_NEAR(scene.anim->normalizedTime(), kFrame, 1e-6);
}

TEST(AnimationController, EventsMayDeactivateOrDestroyControllersDuringTheStep) {
    // Banner hides itself at its first frame, the second controller destroys
    // its own object; a third, registered last, keeps playing.
    const std::string clip = R"json(
        "layers": [{"default": "S", "states": {"S": {"clip": "C"}}}],
        "clips": {"C": {"length": 1, "events": [{"time": 0, "handler": "%"}]}})json";
    // Fills the placeholder in a copy, leaving the template as it is for the next call. The
    // lambda's return type is deduced as a plain string, so the result does not refer to the local
    // `text`.
    auto with = [&](const std::string& handler) {
        std::string text = clip;
        return text.replace(text.find('%'), 1, handler);
    };
    AnimatedScene scene(with("Hide"), R"(,
        {"name": "Second", "components": [{"type": "Probe"}, {"type": "AnimationController", )" +
                                          with("Vanish") + R"(}]},
        {"name": "Third", "components": [{"type": "Probe"}, {"type": "AnimationController", )" +
                                          with("Started") + "}]}");
    // A checked reference rather than a plain pointer, so the test can ask whether the third
    // controller still exists after the others have dropped out.
    auto third =
        scene.app.Find("Third")->GetComponent<AnimationController>()->ref<AnimationController>();
    scene.app.RunFrames(3);
    EXPECT_FALSE(scene.banner->activeSelf());
    EXPECT_EQ(scene.app.Find("Second"), nullptr);
    ASSERT_TRUE(third);
    // Three full frames: the step in which the two earlier controllers were hidden and destroyed
    // did not skip the one behind them.
    EXPECT_NEAR(third->normalizedTime(), 3 * kFrame, 1e-5);

    // Back again, Banner hides at once once more; nothing is left dangling.
    scene.banner->SetActive(true);
    scene.app.RunFrames(2);
    EXPECT_FALSE(scene.banner->activeSelf());
    EXPECT_NEAR(third->normalizedTime(), 5 * kFrame, 1e-5);
}

TEST(AnimationController, LayoutFaultsAreNamed) {
    AnimatedScene scene(R"json(
        "parameters": {"Go": "trigger", "Bad": {"int": 3}},
        "layers": [{"default": "Missing",
          "states": {"S": {"clip": "NoClip", "speedParameter": "Go"}},
          "transitions": [{"from": "S", "to": "Elsewhere"},
                          {"from": "S", "to": "S", "trigger": "Unknown"}]}])json");
    // Checked before any frame has run, so the faults are reported while the layout is built, and
    // one fault does not keep the later ones from being found.
    for (const char* fault : {"\"Bad\"", "no default state \"Missing\"", "no clip \"NoClip\"",
                              "\"Go\" is not a float", "S -> Elsewhere", "\"Unknown\""})
        EXPECT_EQ(scene.LogLines(rt::LogLevel::Error, fault), 1) << fault;
    // A missing default leaves the layer with no state at all; S is not picked in its place.
    EXPECT_EQ(scene.anim->currentStateName(), "");
    scene.app.RunFrames(2);  // a layer without a state plays nothing
}
