/*
 * Tests of the object tree: lookup, sibling order, parenting, activation, destruction,
 * persistence, start order and layout rectangles. Probe components write each life-cycle call to a
 * single Journal in the same tree, and a test takes the collected lines after each action, so both
 * the calls and their order are compared. Awake and OnEnable come at once when a component becomes
 * active, while Start and the end of destroyed objects wait for a frame, so where a test runs
 * frames is part of what it checks. Shutdown and rectangle tests use their own runtime without a
 * journal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"
#include "support/TestRuntime.h"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

// Collects what the probes report. Probes find it through the tree, so those
// built from layouts report too.
class Journal : public Component {
  public:
    Lines lines;
};

// Reports its life-cycle calls to the journal as "<tag>.<call>"; the tag is
// the object's name unless the layout gives one.
class Probe : public Component {
  public:
    // Each hook defaults to empty, so a test can name just the one it needs, as in Hooks{.update =
    // ...}.
    struct Hooks {
        std::function<void(Probe&)> awake = {}, update = {}, destroy = {};
    };
    Probe() = default;
    explicit Probe(Hooks given, std::string givenTag = "")
        : hooks(std::move(given)), tag(std::move(givenTag)) {}

    static void Describe(TypeBuilder<Probe>& t) {
        // Makes both fields settable from a layout, which is how "tag" and "reportUpdates" reach
        // probes that no test code constructs.
        t.Field("tag", &Probe::tag).Field("reportUpdates", &Probe::reportUpdates);
    }

    void Awake() override {
        // The note comes before the hook, so whatever the hook sets off is listed after this
        // probe's own call.
        Note("Awake");
        if (hooks.awake) hooks.awake(*this);
    }
    void Start() override { Note("Start"); }
    void Update() override {
        // Updates are reported only on request; otherwise each frame would add a line for each
        // active probe to the expected lists.
        if (reportUpdates) Note("Update");
        if (hooks.update) hooks.update(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (hooks.destroy) hooks.destroy(*this);
    }

    void Note(const std::string& call) {
        // Without a journal in the tree the call is dropped. The shutdown test depends on that,
        // since its probes still report while the runtime is torn down.
        if (auto* journal = runtime().tree().FindObjectOfType<Journal>(true))
            journal->lines.push_back((tag.empty() ? sceneObject().name() : tag) + "." + call);
    }

    Hooks hooks;
    std::string tag;
    bool reportUpdates = false;
};

class SceneTreeTest : public ::testing::Test {
  protected:
    SceneTreeTest() {
        app.runtime().registry().Register<Probe>("Probe");
        SceneObject* holder = tree().CreateObject("Journal");
        // Keeps the journal through ClearScene, so the pointer held by the fixture stays valid and
        // the calls made during the clearing are not lost.
        holder->DontDestroyOnLoad();
        journal = holder->AddComponent<Journal>();
    }

    SceneTree& tree() { return app.runtime().tree(); }
    // What was reported since the last call.
    Lines Take() { return std::exchange(journal->lines, {}); }
    // The names of the objects in drawing order, the journal left out.
    std::string DrawingOrder() {
        std::string order;
        // Visits a parent before its children and siblings by index, so the names joined here show
        // both nesting and sibling order.
        tree().VisitObjects([&](SceneObject& o) {
            if (o.name() != "Journal") order += (order.empty() ? "" : " ") + o.name();
        });
        return order;
    }

    TestRuntime app;
    Journal* journal = nullptr;
};

TEST_F(SceneTreeTest, FindMatchesNamesAndPathSuffixesInTreeOrder) {
    app.BuildLayout(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Banner", "children": [{"name": "Name"}, {"name": "Icon"}]},
            {"name": "Panel", "active": false, "children": [
                {"name": "Banner", "children": [{"name": "Name"}]},
                {"name": "Hidden"}]}]},
        {"name": "Name"}]})");

    struct Case {
        std::string from;  // empty: the whole tree
        std::string path;
        std::string found;  // the found object's path, empty for none
    };
    // The path must match the end of an object's full path, name by name, and the first match in
    // tree order wins. "Banner/Name" therefore gives the one under Canvas and not the later one
    // under Panel. An empty path finds nothing.
    const Case cases[] = {
        {"", "Canvas", "Canvas"},
        {"", "Name", "Canvas/Banner/Name"},  // depth first beats the later root
        {"", "Banner/Name", "Canvas/Banner/Name"},
        {"", "Panel/Banner/Name", "Canvas/Panel/Banner/Name"},
        {"", "Canvas/Banner/Name", "Canvas/Banner/Name"},
        {"", "Hidden", "Canvas/Panel/Hidden"},  // inactive objects count
        {"", "Panel", "Canvas/Panel"},
        {"", "anner/Name", ""},  // whole names only
        {"", "Banner/Icon/Name", ""},
        {"", "Missing", ""},
        {"", "", ""},
        {"Canvas/Panel", "Banner/Name", "Canvas/Panel/Banner/Name"},
        {"Canvas/Panel", "Name", "Canvas/Panel/Banner/Name"},
        {"Canvas/Panel", "Icon", ""},               // not below the panel
        {"Canvas/Panel", "Panel/Banner/Name", ""},  // the path lies below the panel
        {"Canvas/Banner", "Name", "Canvas/Banner/Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from \"" + c.from + "\" find \"" + c.path + "\"");
        SceneObject* found = nullptr;
        if (c.from.empty()) {
            found = tree().Find(c.path);
        } else {
            SceneObject* from = tree().Find(c.from);
            // Stops the test here, because the search below would otherwise go through a null
            // pointer.
            ASSERT_NE(from, nullptr);
            found = from->Find(c.path);
        }
        EXPECT_EQ(found ? found->path() : "", c.found);
    }
}

TEST_F(SceneTreeTest, SiblingIndexDecidesDrawingOrder) {
    SceneObject* parent = tree().CreateObject("P");
    for (const char* name : {"A", "B", "C", "D"}) tree().CreateObject(name, parent);
    auto child = [&](const char* name) { return parent->Find(name); };

    struct Step {
        const char* object;
        std::function<void(SceneObject&)> change;
        std::string order;
    };
    // The steps build on one another, each starting from the order the previous one left. The
    // index counts places after the object is taken out: from D A B C, moving D to 2 leaves A B C
    // and gives A B D C. Indices out of range are clamped to the first or last place, and moving
    // to the present index changes nothing.
    const Step steps[] = {
        {"C", [](SceneObject& o) { o.SetSiblingIndex(0); }, "P C A B D"},
        {"C", [](SceneObject& o) { o.SetAsLastSibling(); }, "P A B D C"},
        {"D", [](SceneObject& o) { o.SetAsFirstSibling(); }, "P D A B C"},
        {"D", [](SceneObject& o) { o.SetSiblingIndex(2); }, "P A B D C"},
        {"A", [](SceneObject& o) { o.SetSiblingIndex(99); }, "P B D C A"},
        {"A", [](SceneObject& o) { o.SetSiblingIndex(-3); }, "P A B D C"},
        {"B", [](SceneObject& o) { o.SetSiblingIndex(1); }, "P A B D C"},
    };
    for (const Step& s : steps) {
        s.change(*child(s.object));
        EXPECT_EQ(DrawingOrder(), s.order) << "after moving " << s.object;
    }
    EXPECT_EQ(child("A")->GetSiblingIndex(), 0);
    EXPECT_EQ(child("C")->GetSiblingIndex(), 3);
    EXPECT_EQ(parent->GetChild(2), child("D"));
    // An index past the last child gives null, not an error.
    EXPECT_EQ(parent->GetChild(4), nullptr);

    // Roots are siblings too (the journal is the first root).
    SceneObject* other = tree().CreateObject("Q");
    // The journal has index 0 and P has 1, so the new root is appended at 2.
    EXPECT_EQ(other->GetSiblingIndex(), 2);
    other->SetSiblingIndex(1);
    EXPECT_EQ(DrawingOrder(), "Q P A B D C");
}

TEST_F(SceneTreeTest, SetParentKeepsTheWorldPositionWhenAsked) {
    SceneObject* parent = tree().CreateObject("Parent");
    parent->localPosition = {100, 50, 0};
    // Both an offset and a scale, so that keeping the world position means undoing more than a
    // shift: the child's local position has to become (300 - 100) / 2 = 100 across.
    parent->localScale = {2, 2, 1};
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world position stays" : "local position stays");
        SceneObject* child = tree().CreateObject("Child");
        child->localPosition = {300, 250, 0};
        child->SetParent(parent, stays);
        EXPECT_EQ(child->parent(), parent);
        EXPECT_EQ(parent->GetChild(parent->childCount() - 1), child);
        // When the local position stays, the parent's transform applies on top: 100 + 2 * 300 =
        // 700 across and 50 + 2 * 250 = 550 up.
        Vector3 expected = stays ? Vector3{300, 250, 0} : Vector3{700, 550, 0};
        EXPECT_FLOAT_EQ(child->position().x, expected.x);
        EXPECT_FLOAT_EQ(child->position().y, expected.y);
        // Keeping the world position keeps the world size as well, so the doubled parent scale
        // must be made up for in the child's local scale.
        EXPECT_FLOAT_EQ(child->lossyScale().x, stays ? 1.0f : 2.0f);

        // Leaving the parent with the world position kept must bake the parent's scale into the
        // child: a child that was drawn doubled now has a local scale of 2.
        child->SetParent(nullptr, true);
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_FLOAT_EQ(child->position().x, expected.x);
        EXPECT_FLOAT_EQ(child->localScale.x, stays ? 1.0f : 2.0f);
        tree().Destroy(child);
    }

    // A turned parent: the child keeps its place and its turn on screen.
    SceneObject* turned = tree().CreateObject("Turned");
    turned->localPosition = {100, 100, 0};
    turned->localEulerAngles.z = 90;
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "turned, world position stays" : "turned, local position stays");
        SceneObject* child = tree().CreateObject("Child");
        child->localPosition = {200, 100, 0};
        child->SetParent(turned, stays);
        // With the local position kept, a quarter turn takes (200, 100) to (-100, 200), and the
        // parent's offset of (100, 100) makes that (0, 300).
        const Affine2 m = child->WorldMatrix();
        EXPECT_NEAR(m.tx, stays ? 200 : 0, 1e-3);
        EXPECT_NEAR(m.ty, stays ? 100 : 300, 1e-3);
        EXPECT_NEAR(m.a, stays ? 1 : 0, 1e-5);  // the cosine of the turn on screen
        EXPECT_NEAR(m.b, stays ? 0 : 1, 1e-5);
    }

    // An object cannot move below itself.
    SceneObject* grandchild = tree().CreateObject("Grandchild", tree().CreateObject("Mid", parent));
    // Parent is an ancestor of the grandchild, so this would close a loop; the request is refused
    // and the parent remains a root.
    parent->SetParent(grandchild);
    EXPECT_EQ(parent->parent(), nullptr);
}

TEST_F(SceneTreeTest, RectObjectKeepsItsScreenPlaceInAStretchedParent) {
    app.BuildLayout(R"({"objects": [
        {"name": "Panel", "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [-100, 0]}},
        {"name": "Badge", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [40, 40]},
         "position": [1500, 300]}]})");
    SceneObject* badge = app.Find("Badge");
    // The badge is 40 wide and centred on (1500, 300), so its left edge is at 1480. The panel
    // covers the right half of the screen less 100, from 1010 to 1870. Its bottom left corner
    // becomes the badge's new anchor, so the offset has to shrink from 1500 to 490 for the badge
    // to stay put.
    const Rect before = badge->ScreenRect();
    badge->SetParent(app.Find("Panel"), true);
    const Rect after = badge->ScreenRect();
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    EXPECT_NEAR(after.width, 40, 1e-3);
}

TEST_F(SceneTreeTest, ActiveInHierarchyFollowsParentsAndDrivesEnableCalls) {
    app.BuildLayout(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}], "children": [
            {"name": "B", "active": false, "components": [{"type": "Probe"}], "children": [
                {"name": "C", "components": [{"type": "Probe"}]}]}]}]})");
    SceneObject* a = app.Find("A");
    SceneObject* b = app.Find("B");
    SceneObject* c = app.Find("C");
    // B and C wait, unawoken, under the inactive B.
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));
    // An object keeps its own switch while a parent holds it out of the hierarchy; components wake
    // by the second value, not the first.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(c->GetComponent<Probe>()->awoken());
    // Only A has been awoken, so it alone gets its Start; B and C get theirs further down.
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"A.Start"}));

    struct Step {
        SceneObject* object;
        bool active;
        Lines reports;
        bool cActive;
    };
    // The steps build on one another. Awake is reported the first time only; later returns give
    // just OnEnable. Switching C off while A is off makes no call, yet it is remembered, so
    // bringing A back leaves C out until it is switched on itself.
    const Step steps[] = {
        {b, true, {"B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}, true},
        {a, false, {"A.OnDisable", "B.OnDisable", "C.OnDisable"}, false},
        {c, false, {}, false},  // already out of the hierarchy
        {a, true, {"A.OnEnable", "B.OnEnable"}, false},
        {c, true, {"C.OnEnable"}, true},
        {c, true, {}, true},  // no change
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.object->name() + (s.active ? " on" : " off"));
        s.object->SetActive(s.active);
        EXPECT_EQ(Take(), s.reports);
        EXPECT_EQ(c->activeInHierarchy(), s.cActive);
    }
    // Components awoken during a frame's work start in the next start phase.
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"B.Start", "C.Start"}));

    // A disabled component leaves; its object stays.
    c->GetComponent<Probe>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Lines{"C.OnDisable"}));
    b->SetActive(false);
    b->SetActive(true);
    // C comes back into the hierarchy with B, but its probe was disabled by itself and so stays
    // silent.
    EXPECT_EQ(Take(), (Lines{"B.OnDisable", "B.OnEnable"}));

    // Moving below an inactive parent leaves the hierarchy too.
    SceneObject* off = tree().CreateObject("Off");
    off->SetActive(false);
    b->SetParent(off);
    EXPECT_EQ(Take(), (Lines{"B.OnDisable"}));
    EXPECT_FALSE(b->activeInHierarchy());
}

TEST_F(SceneTreeTest, DestroyHappensAtTheEndOfTheFrame) {
    app.BuildLayout(R"({"objects": [
        {"name": "Doomed", "components": [{"type": "Probe"}], "children": [
            {"name": "Child", "components": [{"type": "Probe"}]}]},
        {"name": "Other", "components": [{"type": "Probe"}]}]})");
    app.RunFrames(1);
    Take();
    // Weak references, taken to show when the object and the child's component are really gone:
    // they hold until the end of the frame and are empty afterwards.
    Ref<SceneObject> doomed = app.Find("Doomed")->ref();
    Ref<Component> childProbe = app.Find("Child")->GetComponent<Probe>()->ref<Component>();
    Lines seen;
    app.Find("Other")->GetComponent<Probe>()->hooks.update = [&](Probe& self) {
        // Once the object is gone the reference is empty, and later updates must not go through
        // it.
        if (!doomed) return;
        self.runtime().tree().Destroy(doomed.get());
        // Destroy only marks the object. For the rest of the frame, lookups still find its
        // children and references still hold, so code later in the frame can go on using them.
        seen.push_back(std::string("found:") +
                       (self.runtime().tree().Find("Child") ? "yes" : "no"));
        seen.push_back(std::string("ref:") + (doomed ? "yes" : "no"));
        seen.push_back(std::string("pending:") + (doomed->pendingDestroy() ? "yes" : "no"));
    };
    app.RunFrames(1);
    EXPECT_EQ(seen, (Lines{"found:yes", "ref:yes", "pending:yes"}));
    // Parent before child, and each component gets OnDisable directly followed by OnDestroy,
    // rather than all disables first.
    EXPECT_EQ(Take(), (Lines{"Doomed.OnDisable", "Doomed.OnDestroy", "Child.OnDisable",
                             "Child.OnDestroy"}));
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(app.Find("Child"), nullptr);
    EXPECT_EQ(DrawingOrder(), "Other");

    // A component alone goes the same way; its object stays.
    SceneObject* other = app.Find("Other");
    Probe* probe = other->GetComponent<Probe>();
    probe->hooks.update = {};
    tree().Destroy(probe);
    // The component too can still be found until the frame ends.
    EXPECT_EQ(other->GetComponent<Probe>(), probe);
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Other.OnDisable", "Other.OnDestroy"}));
    EXPECT_EQ(other->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(app.Find("Other"), other);
}

TEST_F(SceneTreeTest, NeverAwokenComponentsAreNotToldTheyEnd) {
    app.BuildLayout(R"({"objects": [
        {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]}]})");
    tree().Destroy(app.Find("Sleeper"));
    app.RunFrames(1);
    EXPECT_EQ(app.Find("Sleeper"), nullptr);
    // Without an Awake there was nothing to undo, so neither OnDisable nor OnDestroy may be
    // called.
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(SceneTreeTest, PersistentObjectsSurviveClearScene) {
    app.BuildLayout(R"({"objects": [
        {"name": "Scene", "components": [{"type": "Probe"}], "children": [
            {"name": "Keeper", "position": [30, 40], "components": [{"type": "Probe"}],
             "children": [{"name": "KeeperChild"}]}]},
        {"name": "Music", "components": [{"type": "Probe"}]}]})");
    app.Find("Scene")->localPosition = {100, 0, 0};
    app.Find("Music")->DontDestroyOnLoad();
    SceneObject* keeper = app.Find("Keeper");
    keeper->DontDestroyOnLoad();  // made a root, where it was on screen
    EXPECT_EQ(keeper->parent(), nullptr);
    // The local 30 plus the parent's 100. Becoming a root without the kept world position would
    // have moved it to 30.
    EXPECT_FLOAT_EQ(keeper->position().x, 130);
    app.RunFrames(1);
    Take();

    tree().ClearScene();
    // ClearScene does its work at once: the calls are reported without another frame being run.
    // Keeper was detached from Scene before this and is spared.
    EXPECT_EQ(Take(), (Lines{"Scene.OnDisable", "Scene.OnDestroy"}));
    EXPECT_EQ(DrawingOrder(), "Music Keeper KeeperChild");
    EXPECT_TRUE(keeper->persistent());

    // A persistent object moved under another one is part of that scene again.
    keeper->SetParent(app.Find("Music"));
    // Keeper now survives through its persistent root, not through its own mark; the next move,
    // below an ordinary object, shows that the mark no longer protects it.
    tree().ClearScene();
    EXPECT_EQ(DrawingOrder(), "Music Keeper KeeperChild");
    keeper->SetParent(tree().CreateObject("Plain"));
    tree().ClearScene();
    EXPECT_EQ(DrawingOrder(), "Music");
}

TEST_F(SceneTreeTest, PersistentComponentAddedBeforeASwitchStillStarts) {
    SceneObject* keeper = tree().CreateObject("Keeper");
    keeper->DontDestroyOnLoad();
    keeper->AddComponent<Probe>()->reportUpdates = true;
    // The probe is awoken but not started at this point, so clearing the scene must not drop the
    // starts still pending for persistent objects.
    tree().ClearScene();  // a scene switch before the next start phase
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Keeper.Awake", "Keeper.OnEnable", "Keeper.Start", "Keeper.Update"}));
}

TEST_F(SceneTreeTest, ComponentAddedAtRunTimeAwakesAtOnceAndStartsInTheNextStartPhase) {
    SceneObject* host = tree().CreateObject("Host");
    SceneObject* late = tree().CreateObject("Late");
    int frame = 0;
    host->AddComponent<Probe>(Probe::Hooks{.update = [&](Probe& self) {
        // Acts in the second frame only, when the start phase of that frame is already over.
        if (++frame != 2) return;
        self.Note("adding");
        // Awake and OnEnable run inside AddComponent, so they land between the two notes. Start
        // and the first Update follow in frame 3, even though Late comes after Host in the tree
        // and frame 2 was still updating.
        late->AddComponent<Probe>()->reportUpdates = true;
        self.Note("added");
    }});
    app.RunFrames(3);
    EXPECT_EQ(Take(),
              (Lines{"Host.Awake", "Host.OnEnable", "Host.Start", "Host.adding", "Late.Awake",
                     "Late.OnEnable", "Host.added", "Late.Start", "Late.Update"}));

    // Silences the updates, so that the empty list expected below speaks only for the sleeping
    // object.
    late->GetComponent<Probe>()->reportUpdates = false;

    // On an inactive object it waits for the object.
    SceneObject* asleep = tree().CreateObject("Asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Probe>();
    app.RunFrames(1);
    // Not even Awake has run: on an inactive object, all three calls are held back until it is
    // activated.
    EXPECT_EQ(Take(), Lines{});
    asleep->SetActive(true);
    app.RunFrames(1);
    EXPECT_EQ(Take(), (Lines{"Asleep.Awake", "Asleep.OnEnable", "Asleep.Start"}));
}

TEST_F(SceneTreeTest, ComponentAddedInAwakeRunsBeforeItsAddersEnable) {
    SceneObject* host = tree().CreateObject("Host");
    host->AddComponent<Probe>(Probe::Hooks{.awake = [](Probe& self) {
        // Both probes sit on the same object, so the second one is given a tag to tell their lines
        // apart. It is awoken and enabled completely within the first one's Awake.
        self.sceneObject().AddComponent<Probe>(Probe::Hooks{}, "Added");
    }});
    EXPECT_EQ(Take(), (Lines{"Host.Awake", "Added.Awake", "Added.OnEnable", "Host.OnEnable"}));
}

TEST_F(SceneTreeTest, StartOrderSortsStartsAndTiesKeepTreeOrder) {
    app.BuildLayout(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "reportUpdates": true}], "children": [
            {"name": "A1", "components": [{"type": "Probe"}]},
            {"name": "A2", "components": [{"type": "Probe", "startOrder": -5}]}]},
        {"name": "B", "components": [{"type": "Probe", "startOrder": 10},
                                     {"type": "Probe", "tag": "B-early", "startOrder": -1}]},
        {"name": "C", "components": [{"type": "Probe"}]}]})");
    // Drops the Awake and OnEnable lines made while the layout was built, leaving only the start
    // phase to compare.
    Take();
    app.RunFrames(1);
    // Lowest startOrder first: -5, -1, then the three probes that give none, then 10. Those three
    // sort as 0 and keep tree order A, A1, C. A's update comes after all starts, including the
    // late one of B.
    EXPECT_EQ(Take(), (Lines{"A2.Start", "B-early.Start", "A.Start", "A1.Start", "C.Start",
                             "B.Start", "A.Update"}));
}

TEST_F(SceneTreeTest, ComponentDeactivatedBeforeItsStartStartsWhenBack) {
    app.BuildLayout(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}]})");
    app.Find("A")->SetActive(false);
    app.RunFrames(2);
    // Had Start run while A was inactive, it would be discarded here and be missing from the
    // comparison at the end.
    Take();
    app.Find("A")->SetActive(true);
    app.RunFrames(2);
    // Exactly one Start over two frames, and no second Awake, since A was awoken when the layout
    // was built.
    EXPECT_EQ(Take(), (Lines{"A.OnEnable", "A.Start"}));
}

TEST(SceneTreeShutdown, ComponentsEndWhileTheTreeIsStillReachable) {
    // Declared outside the block because the probes write to it while the runtime is being
    // destroyed at the block's end.
    Lines farewells;
    {
        TestRuntime app;
        SceneTree& tree = app.runtime().tree();
        auto farewell = [&](Probe& self) {
            // Looking something up on the way out must still work.
            self.runtime().tree().Find("Anything");
            farewells.push_back(self.sceneObject().name());
        };
        for (const char* name : {"A", "B", "Sleeper"})
            tree.CreateObject(name)->AddComponent<Probe>(Probe::Hooks{.destroy = farewell});
        // This one was awoken when its probe was added, so it is still told of its end although
        // inactive by then. The next object is switched off before it gets a probe, is never
        // awoken, and so must not appear.
        tree.Find("Sleeper")->SetActive(false);
        SceneObject* unawoken = tree.CreateObject("Unawoken");
        unawoken->SetActive(false);
        unawoken->AddComponent<Probe>(Probe::Hooks{.destroy = farewell});
        app.RunFrames(1);
    }
    EXPECT_EQ(farewells, (Lines{"A", "B", "Sleeper"}));
}

// ---- layout rectangles ---------------------------------------------------

TEST(SceneObjectRect, AnchorsPivotAndSizeResolveOnTheScreen) {
    struct Case {
        const char* what;
        std::string parent;  // the parent's keys, or empty for a root
        std::string child;   // the measured object's keys
        Rect expected;
    };
    // Width is the anchor span of the parent plus the size, and the pivot is placed at the same
    // fraction of that span, plus the position. A size of -100 over the whole screen gives 1920 -
    // 100 = 1820, and centred that starts at 50. The origin is the bottom left corner with y
    // upwards, and anchors and pivot left out mean the centre. A parent's scale applies to offsets
    // as well: 50 becomes 100.
    const Case cases[] = {
        {"stretched over the screen",
         "",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})",
         {0, 0, 1920, 1080}},
        {"stretched with a margin",
         "",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-100, -50]})",
         {50, 25, 1820, 1030}},
        {"centred", "", R"("rect": {"size": [200, 100]})", {860, 490, 200, 100}},
        {"centred and moved",
         "",
         R"("rect": {"size": [200, 100]}, "position": [10, -20])",
         {870, 470, 200, 100}},
        {"top right corner",
         "",
         R"("rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [300, 200]})",
         {1620, 880, 300, 200}},
        {"bottom left corner, moved",
         "",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 50]},
            "position": [20, 30])",
         {20, 30, 100, 50}},
        {"pivot centred on a corner anchor",
         "",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "size": [100, 100]})",
         {-50, -50, 100, 100}},
        {"top bar",
         "",
         R"("rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 120]})",
         {0, 960, 1920, 120}},
        {"stretched in a centred parent",
         R"("rect": {"size": [800, 600]})",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-20, -20]})",
         {570, 250, 780, 580}},
        {"corner of a centred parent",
         R"("rect": {"size": [800, 600]})",
         R"("rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "size": [100, 100]})",
         {1260, 240, 100, 100}},
        {"half of a moved parent",
         R"("rect": {"size": [800, 600]}, "position": [100, 0])",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0.5], "size": [0, 0]})",
         {660, 240, 400, 600}},
        {"filling a scaled parent",
         R"("rect": {"size": [400, 400]}, "scale": [2, 2])",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]})",
         {560, 140, 800, 800}},
        {"moved in a scaled parent",
         R"("rect": {"size": [400, 400]}, "scale": [2, 2])",
         R"("rect": {"size": [100, 100]}, "position": [50, 0])",
         {960, 440, 200, 200}},
        {"scaled itself about its pivot",
         "",
         R"("rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [100, 50]},
            "scale": [0.5, 2])",
         {0, 0, 50, 100}},
        {"turned a quarter",
         "",
         R"("rect": {"size": [200, 100]}, "rotation": [0, 0, 90])",
         {910, 440, 100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestRuntime app;
        // The case holds bare JSON keys, which are pasted in after the name; the object then
        // stands as a root or as the only child of "Parent".
        std::string measured = R"({"name": "Measured", )" + c.child + "}";
        app.BuildLayout(R"({"objects": [)" +
                        (c.parent.empty() ? measured
                                          : R"({"name": "Parent", )" + c.parent +
                                                R"(, "children": [)" + measured + "]}") +
                        "]}");
        // A layout that was built with complaints would measure something else than intended. The
        // message is evaluated only on failure, so the first line is not read from an empty log.
        ASSERT_TRUE(app.runtime().log().lines().empty()) << app.runtime().log().lines()[0].text;
        Rect r = app.Find("Measured")->ScreenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    }
}

TEST(SceneObjectRect, StretchedRectsFollowTheScreenSize) {
    TestRuntime app;
    app.BuildLayout(R"({"objects": [{"name": "Full", "rect": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}]})");
    // The screen changes after the layout is built and no frame is run in between, so the
    // rectangle has to be worked out from the present screen size when asked for, not kept from
    // building.
    app.host().device().SetScreenSize({1080, 1920});
    EXPECT_EQ(app.Find("Full")->ScreenRect(), (Rect{0, 0, 1080, 1920}));
}

}  // namespace
}  // namespace rt
