/*
 * Tests of coroutine routines, run on a TestRuntime whose frames advance only when a test asks.
 * Tests start routines on Owner components, run frames, and compare what was recorded together
 * with the frame it happened in. A frame lasts a thirtieth of a second, so 0.1 s shows up as 3
 * frames and 1 s as 30. RoutineTest gathers its notes in one list that Take empties, so each
 * comparison covers what happened since the one before. The two tests driven by tables build a
 * fresh runtime for each case instead, so clock and schedule start from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/FrameClock.h"
#include "platform/Layout.h"
#include "platform/Routine.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "support/TestRuntime.h"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

// Owns routines; runs `update` each frame when given one.
class Owner : public Component {
  public:
    // Calling an empty std::function throws, so the hook is tested first; an owner without one
    // does nothing here but can still carry routines.
    void Update() override {
        if (update) update();
    }
    std::function<void()> update;
    // Stays false throughout these tests, so a routine waiting for it can end only together with
    // its owner.
    bool flag = false;
};

// Routines record "<what>@<frame>"; whole sequences are compared.
class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        // Lets a scene file create this component by the type name "Owner", which the scene switch
        // test relies on.
        app.runtime().registry().Register<Owner>("Owner");
        owner = NewOwner("Owner");
    }

    Owner* NewOwner(const std::string& name) {
        return tree().CreateObject(name)->AddComponent<Owner>();
    }
    SceneTree& tree() { return app.runtime().tree(); }
    const FrameClock& clock() { return app.runtime().time(); }
    void Note(const std::string& what) {
        // Between frames the count is still that of the last frame run, so a routine started right
        // after RunFrames(1) notes its first step as "@1".
        lines.push_back(what + "@" + std::to_string(clock().frameCount()));
    }
    Lines Take() { return std::exchange(lines, {}); }

    // Notes each step, one a frame.
    Routine Frames(std::string tag, int count) {
        // The last step waits too, so the end comes `count` frames after the start: with a count
        // of 2 from frame 1 the notes fall in frames 1, 2 and 3.
        for (int i = 0; i < count; ++i) {
            Note(tag + std::to_string(i));
            co_await NextFrame{};
        }
        Note(tag + " end");
    }
    // The tag is taken by value because a coroutine copies its parameters into its own frame; a
    // reference to the caller's temporary string would dangle after the first wait.
    Routine Seconds(std::string tag, float seconds) {
        Note(tag + " waits");
        co_await WaitForSeconds(seconds);
        Note(tag + " done");
    }

    TestRuntime app;
    Owner* owner = nullptr;
    Lines lines;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndNeverResumesInTheSameFrame) {
    app.RunFrames(1);
    owner->StartRoutine(Frames("a", 2));
    EXPECT_EQ(Take(), (Lines{"a0@1"}));
    // Started in an update, before the routine step of that frame.
    owner->update = [&] {
        if (clock().frameCount() == 2) owner->StartRoutine(Frames("b", 1));
    };
    // In frame 2 the update starts b before the routine step resumes a, hence b0 ahead of a1. That
    // same step must leave b alone, so "b end" comes in frame 3 and not in frame 2.
    app.RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"b0@2", "a1@2", "a end@3", "b end@3"}));

    // A routine without a wait has ended when StartRoutine returns.
    auto instant = [this]() -> Routine {
        Note("instant");
        // Without a wait in the body, this statement is what makes the lambda a coroutine.
        co_return;
    };
    RoutineHandle handle = owner->StartRoutine(instant());
    EXPECT_EQ(Take(), (Lines{"instant@4"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(RoutineHandle().IsRunning());
}

TEST(RoutineWaits, SecondsAreScaledTimeCountedInWholeFrames) {
    struct Case {
        float seconds;
        float timeScale;
        int frames;  // after which it resumes; -1: not within 200 frames
    };
    // Frames are the seconds divided by the scaled step, rounded up: 0.05 s is 1.5 frames and
    // takes 2, and 0.8 s at half speed is 0.8 / (1/60) = 48. Even a wait of zero costs one frame,
    // and at time scale 0 a wait never comes due.
    const Case cases[] = {
        {0.8f, 1, 24}, {1.0f, 1, 30},    {0.1f, 1, 3},  {0.05f, 1, 2}, {0.0f, 1, 1},
        {2.5f, 1, 75}, {0.8f, 0.5f, 48}, {0.8f, 2, 12}, {0.1f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at time scale " + std::to_string(c.timeScale));
        TestRuntime app;
        Runtime& runtime = app.runtime();
        Owner* owner = runtime.tree().CreateObject("Owner")->AddComponent<Owner>();
        runtime.time().SetTimeScale(c.timeScale);
        app.RunFrames(1);
        long resumed = -1, ticks = 0;
        // A lambda coroutine reaches its captures through the lambda object, so the lambda has to
        // be a named local that outlives the frames run below, not a temporary.
        auto wait = [&]() -> Routine {
            co_await WaitForSeconds(c.seconds);
            resumed = runtime.time().frameCount();
        };
        // Counts frames without regard to scaled time; it never ends by itself and goes away with
        // the runtime of this case.
        auto tick = [&]() -> Routine {
            while (true) {
                co_await NextFrame{};
                ++ticks;
            }
        };
        owner->StartRoutine(wait());
        owner->StartRoutine(tick());
        app.RunFrames(200);
        // The wait starts in frame 1, so the frame it resumes in is one more than the frames
        // waited: 1 s gives 31.
        EXPECT_EQ(resumed, c.frames < 0 ? -1 : 1 + c.frames);
        EXPECT_EQ(ticks, 200);  // a paused clock still has frames
    }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
    bool open = false, busy = true;
    int checks = 0;
    auto until = [&]() -> Routine {
        Note("until waits");
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        Note("until done");
    };
    auto whileBusy = [&]() -> Routine {
        Note("while waits");
        co_await WaitWhile{[&] { return busy; }};
        Note("while done");
        co_await WaitUntil{[] { return true; }};  // met already: no frame lost
        Note("met at once");
    };
    app.RunFrames(1);
    owner->StartRoutine(until());
    owner->StartRoutine(whileBusy());
    app.RunFrames(3);
    EXPECT_EQ(checks, 4);  // on the way in, then once in each frame
    open = true;
    // The flag was set after frame 4, so the check in frame 5 is the first to see it. Likewise
    // `busy` is cleared after frame 6 and noticed in frame 7.
    app.RunFrames(2);
    busy = false;
    app.RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"until waits@1", "while waits@1", "until done@5", "while done@7",
                             "met at once@7"}));
}

TEST_F(RoutineTest, AwaitingARoutineStartsItAndGoesOnInTheFrameItEnds) {
    auto outer = [this]() -> Routine {
        Note("outer begins");
        // The inner routine runs to its own first wait inside this await, which is why "inner
        // waits" is noted in frame 1 as well.
        co_await Seconds("inner", 0.1f);
        Note("outer resumes");
        co_await WaitForSeconds(0.5f);
        Note("outer ends");
    };
    app.RunFrames(1);
    RoutineHandle handle = owner->StartRoutine(outer());
    app.RunFrames(30);
    // 0.1 s and 0.5 s: 3 and 15 frames, nothing lost between them.
    EXPECT_EQ(Take(), (Lines{"outer begins@1", "inner waits@1", "inner done@4", "outer resumes@4",
                             "outer ends@19"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, AwaitingAHandleGoesOnWhenThatRoutineEnds) {
    RoutineHandle awaited;
    auto waiter = [&]() -> Routine {
        // `awaited` is still an empty handle when the waiter is started. This wait puts off
        // reading it until frame 2, after the test has assigned it.
        co_await NextFrame{};
        Note("waiter waits");
        co_await awaited;
        Note("waiter resumes");
        co_await awaited;  // ended already: no wait
        // An empty handle counts as ended, so this does not wait either and "waiter ends" stays in
        // frame 7.
        co_await RoutineHandle();
        Note("waiter ends");
    };
    app.RunFrames(1);
    // The waiter comes first in the step, so it checks before the awaited one ends.
    NewOwner("Other")->StartRoutine(waiter());
    awaited = owner->StartRoutine(Seconds("awaited", 0.2f));
    // The awaited routine waits 0.2 s, or 6 frames, from frame 1 and ends in frame 7. The waiter
    // was passed over earlier in that step and still has to resume within the same frame.
    app.RunFrames(10);
    EXPECT_EQ(Take(), (Lines{"awaited waits@1", "waiter waits@2", "awaited done@7",
                             "waiter resumes@7", "waiter ends@7"}));
}

TEST_F(RoutineTest, StopRoutineAndStopAllRoutinesEndOnlyTheirOwn) {
    Owner* other = NewOwner("Other");
    app.RunFrames(1);
    RoutineHandle a = owner->StartRoutine(Frames("a", 9));
    RoutineHandle b = owner->StartRoutine(Frames("b", 9));
    RoutineHandle c = other->StartRoutine(Frames("c", 9));
    app.RunFrames(1);
    // Stopped between frames 2 and 3, so a1 is its last note, and neither a2 nor "a end" may
    // appear.
    owner->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    app.RunFrames(1);
    owner->StopAllRoutines();
    app.RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"a0@1", "b0@1", "c0@1", "a1@2", "b1@2", "c1@2", "b2@3", "c2@3", "c3@4",
                             "c4@5"}));
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    // Stopped routines must also leave the runtime's count; only c, on the other owner, remains.
    EXPECT_EQ(app.runtime().routines().Count(), 1u);
}

TEST_F(RoutineTest, StopAllRoutinesFromInsideARoutine) {
    auto stopper = [this]() -> Routine {
        Note("stopper");
        co_await NextFrame{};
        Note("stopper stops all");
        // The running routine is among those stopped. Its body still runs on to the next wait, and
        // from there it is never resumed, so "stopper goes on" must not be noted.
        owner->StopAllRoutines();
        co_await NextFrame{};
        Note("stopper goes on");
    };
    app.RunFrames(1);
    RoutineHandle self = owner->StartRoutine(stopper());
    RoutineHandle sibling = owner->StartRoutine(Frames("sibling", 5));
    app.RunFrames(4);
    // The stopper started first and so is resumed first in frame 2; its sibling is stopped before
    // it can note a second step.
    EXPECT_EQ(Take(), (Lines{"stopper@1", "sibling0@1", "stopper stops all@2"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(sibling.IsRunning());
    EXPECT_EQ(app.runtime().routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnersObjectOrComponent) {
    Owner* doomed = NewOwner("Doomed");
    Owner* removed = NewOwner("Removed");
    app.RunFrames(1);
    RoutineHandle ticking = doomed->StartRoutine(Frames("tick", 50));
    // The condition reads the owner: it must not be asked once the owner is gone.
    auto watch = [](Owner* o) -> Routine { co_await WaitUntil{[o] { return o->flag; }}; };
    // The owner is passed as an argument, which the coroutine copies, so the routine does not
    // depend on the lambda object.
    RoutineHandle watching = doomed->StartRoutine(watch(doomed));
    RoutineHandle alone = removed->StartRoutine(watch(removed));
    app.RunFrames(1);
    tree().Destroy(&doomed->sceneObject());
    tree().Destroy(removed);
    app.RunFrames(1);  // the routine step still comes before the end of the frame
    app.RunFrames(3);
    EXPECT_EQ(Take(), (Lines{"tick0@1", "tick1@2", "tick2@3"}));
    // Covers both ways to lose an owner: the whole object destroyed, or just the component taken
    // off an object that stays.
    for (const RoutineHandle* h : {&ticking, &watching, &alone}) EXPECT_FALSE(h->IsRunning());
    EXPECT_EQ(app.runtime().routines().Count(), 0u);
    EXPECT_NE(app.Find("Removed"), nullptr);
}

TEST_F(RoutineTest, ASceneSwitchEndsTheOldScenesRoutines) {
    app.WriteContent("Scenes/Build.json", R"({"scenes": ["Scenes/A.json", "Scenes/B.json"]})");
    app.WriteContent("Scenes/A.json",
                     R"({"objects": [{"name": "Thing", "components": [{"type": "Owner"}]}]})");
    app.WriteContent("Scenes/B.json", R"({"objects": [{"name": "Other"}]})");
    // The fixture's owner has to survive the boot and the later switch, since it carries the
    // routine that must go on.
    owner->sceneObject().DontDestroyOnLoad();
    app.runtime().Boot("A");
    app.RunFrames(1);
    auto* thing = app.Find("Thing")->GetComponent<Owner>();
    thing->StartRoutine(Seconds("scene", 0.5f));
    // Would first note in frame 4. No "repeat" is expected, so the switch has to end repeating
    // calls along with waiting routines.
    thing->InvokeRepeating([this] { Note("repeat"); }, 0.1f, 0.1f);
    owner->StartRoutine(Seconds("kept", 0.5f));
    app.runtime().scenes().LoadScene("B");
    app.RunFrames(30);
    EXPECT_EQ(app.runtime().scenes().activeSceneName(), "B");
    // The kept routine waits 0.5 s, or 15 frames, from frame 1 and ends in frame 16, undisturbed
    // by the switch.
    EXPECT_EQ(Take(), (Lines{"scene waits@1", "kept waits@1", "kept done@16"}));
}

TEST_F(RoutineTest, ARoutineStartedInTheRoutineStepRunsAtOnceThenNextFrame) {
    auto spawner = [this]() -> Routine {
        co_await NextFrame{};
        Note("spawner starts child");
        // The child runs to its first wait inside this call, between the spawner's two notes, and
        // the step under way must not resume it again in frame 2.
        owner->StartRoutine(Frames("child", 2));
        Note("spawner goes on");
        co_await NextFrame{};
        Note("spawner ends");
    };
    app.RunFrames(1);
    owner->StartRoutine(spawner());
    app.RunFrames(4);
    EXPECT_EQ(Take(), (Lines{"spawner starts child@2", "child0@2", "spawner goes on@2",
                             "spawner ends@3", "child1@3", "child end@4"}));
}

TEST(RoutineRepeat, InvokeRepeatingKeepsItsScheduleInFrames) {
    struct Case {
        float firstDelay, interval;
        std::vector<long> frames;  // of the calls within 40 frames
    };
    // Started at frame 0. Calls are due at firstDelay plus multiples of the interval, counted from
    // the due time and not from the last call. So with no delay the first call comes in frame 1,
    // but the next in 15 and not 16. An interval of zero means a call in each frame.
    const Case cases[] = {
        {0.5f, 0.2f, {15, 21, 27, 33, 39}},
        // A quarter second is 7.5 frames: calls come when due, without drifting.
        {0.1f, 0.25f, {3, 11, 18, 26, 33}},
        {0.0f, 0.5f, {1, 15, 30}},
        {1.0f, 0.0f, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstDelay) + " then every " + std::to_string(c.interval));
        TestRuntime app;
        Owner* owner = app.runtime().tree().CreateObject("Owner")->AddComponent<Owner>();
        std::vector<long> calls;
        RoutineHandle handle = owner->InvokeRepeating(
            [&] { calls.push_back(app.runtime().time().frameCount()); }, c.firstDelay, c.interval);
        app.RunFrames(40);
        EXPECT_EQ(calls, c.frames);
        // Repeating calls are stopped like a routine; 40 further frames must add nothing to the
        // list.
        owner->StopRoutine(handle);
        app.RunFrames(40);
        EXPECT_EQ(calls.size(), c.frames.size());
    }
}

}  // namespace
}  // namespace rt
