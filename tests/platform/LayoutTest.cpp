/*
 * Builds objects from JSON layouts, scenes and templates, then checks the resulting tree, the
 * component fields, the event bindings and the logged errors. Widget and Receiver stand at the two
 * ends of this path: layout keys fill Widget's fields and events, and invoking an event calls a
 * Receiver handler that notes the call. A mistake in a layout is expected to be logged with its
 * place while the rest is still built, so most tests read the error log as well as the tree.
 * Component types have to be registered before a layout names them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/PictureRequest.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "support/TestContent.h"
#include "support/TestRuntime.h"

namespace rt {
namespace {

using Lines = std::vector<std::string>;

// A component with a field of every common kind and two events.
class Widget : public Component {
  public:
    // The names given here are the keys a layout may use. Volume goes through its setter instead
    // of being written directly, and buddyAtAwake is left out because only Awake fills it.
    static void Describe(TypeBuilder<Widget>& t) {
        t.Field("count", &Widget::count)
            .Field("speed", &Widget::speed)
            .Field("label", &Widget::label)
            .Field("flag", &Widget::flag)
            .Field("tint", &Widget::tint)
            .Field("offset", &Widget::offset)
            .Field("steps", &Widget::steps)
            .Field("buddy", &Widget::buddy)
            .Property("volume", &Widget::SetVolume)
            .Field("onTap", &Widget::onTap)
            .Field("onValue", &Widget::onValue);
    }
    // Fields, object references included, are set before the creation call.
    void Awake() override { buddyAtAwake = static_cast<bool>(buddy); }
    // The factor shows that the setter ran: a layout value of 0.5 must arrive as 5, where a plain
    // write would leave 0.5.
    void SetVolume(float v) { volume = v * 10; }

    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Color tint;
    Vector2 offset;
    std::vector<int> steps;
    Ref<SceneObject> buddy;
    float volume = 0;
    bool buddyAtAwake = false;
    Event<> onTap;
    Event<float> onValue;
};

// Handlers of each argument kind, recording their calls.
class Receiver : public Component {
  public:
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Handler("Ping", &Receiver::Ping)
            .Handler("Say", &Receiver::Say)
            .Handler("Set", &Receiver::Set)
            .Handler("Count", &Receiver::Count);
    }
    void Ping() { calls.push_back("Ping"); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    // The stream prints 2 as "2" and 0.25 as "0.25", while std::to_string would pad both to six
    // decimals.
    void Set(float value) {
        std::ostringstream out;
        out << "Set " << value;
        calls.push_back(out.str());
    }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    Lines calls;
};

// An app with the test components registered.
struct LayoutApp {
    LayoutApp() {
        app.runtime().registry().Register<Widget>("Widget");
        app.runtime().registry().Register<Receiver>("Receiver");
    }
    // Null stands for both a missing object and an object without a Widget, so callers that are
    // unsure check the result before using it.
    Widget* WidgetOf(const std::string& path) {
        SceneObject* o = app.Find(path);
        return o ? o->GetComponent<Widget>() : nullptr;
    }
    // Goes through the whole log on each call and clears nothing, so the counts in a test grow: a
    // check for 3 after one for 2 means one new error.
    Lines Errors() {
        Lines errors;
        for (const LogLine& line : app.runtime().log().lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    TestRuntime app;
};

// The app part is a plain struct of its own so that a test can also make fresh apps inside a loop,
// as the table of errors does.
class LayoutTest : public ::testing::Test, public LayoutApp {};

// Asset fields of three kinds, and what it loads when it starts: a folder.
class Gallery : public Component {
  public:
    // The prefetch function gets the component's JSON and can add assets that no field names, here
    // the pictures of a folder. The key "folder" is read only there and has no field behind it.
    static void Describe(TypeBuilder<Gallery>& t) {
        t.Field("cover", &Gallery::cover)
            .Field("tunes", &Gallery::tunes)
            .Field("card", &Gallery::card)
            .Prefetch([](const json& fields, AssetNeeds& needs) {
                needs.Folder(AssetKind::Picture, AssetNeeds::Text(fields, "folder", "Gallery"));
            });
    }
    Asset<Picture> cover;
    std::vector<Asset<SoundClip>> tunes;
    Asset<Template> card;
};

TEST_F(LayoutTest, NeedsAreWhatTheLayoutNamesAndWhatItsComponentsDeclare) {
    app.runtime().registry().Register<Gallery>("Gallery");
    app.WriteContent("Templates/Card.json", R"({"name": "Card",
        "components": [{"type": "Image", "picture": "Pics/FromTemplate"}]})");
    app.WriteContent("Templates/Other.json", R"({"name": "Other",
        "components": [{"type": "Image", "picture": "Pics/Other"}]})");
    // The contents are no real pictures, so decoding one would fail. Listing a folder goes by file
    // name: the .png and .jpg files are taken and the .txt file is not.
    for (const char* file : {"Declared/x.png", "Declared/y.jpg", "Declared/notes.txt"})
        app.WriteContent(file, "only listed, never decoded");
    Template scene;
    scene.document = json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "Image", "picture": "Pics/A"}], "children": [
            {"name": "Hidden", "active": false,
             "components": [{"type": "Image", "picture": "Pics/Hidden"}],
             "children": [{"name": "Inner", "components": [
                 {"type": "Image", "picture": "Pics/A"}, {"type": "Image", "picture": "Pics/Deep"}]}]},
            {"template": "Templates/Card"},
            {"name": "G", "components": [{"type": "Gallery", "cover": "Pics/Cover",
                "tunes": ["Sounds/One", "Sounds/Two"], "card": "Templates/Other",
                "folder": "Declared"}]},
            {"name": "U", "components": [{"type": "Unknown", "picture": "Pics/Never"}]}]}]})");
    AssetNeeds needs(app.runtime().resources(), app.runtime().registry());
    needs.Scene(scene);

    std::vector<std::string> listed;
    // An item is marked hidden if it is needed only below an inactive object. Inner is active
    // itself, but its parent Hidden is not, so Pics/Deep is hidden too.
    for (const AssetNeeds::Item& item : needs.items()) {
        const char* kind = item.kind == AssetKind::Picture    ? "picture "
                           : item.kind == AssetKind::Sound    ? "sound "
                           : item.kind == AssetKind::Template ? "template "
                                                              : "other ";
        listed.push_back(kind + item.path + (item.shown ? "" : " (hidden)"));
    }
    // Pics/A is listed once although Inner names it again, and it stays shown. A template is
    // followed by what it needs itself. Templates/Other comes before Pics/Cover although the
    // layout writes the cover first, because nlohmann::json keeps the keys of an object sorted and
    // "card" sorts before "cover". The folder's pictures come last, and the unknown component adds
    // nothing.
    EXPECT_EQ(listed, (Lines{"picture Pics/A", "picture Pics/Hidden (hidden)",
                             "picture Pics/Deep (hidden)", "template Templates/Card",
                             "picture Pics/FromTemplate", "template Templates/Other",
                             "picture Pics/Other", "picture Pics/Cover", "sound Sounds/One",
                             "sound Sounds/Two", "picture Declared/x", "picture Declared/y"}));
    EXPECT_EQ(Errors(), Lines{});
}

// Pictures kept by their paths until asked for.
class Album : public Component {
  public:
    static void Describe(TypeBuilder<Album>& t) {
        t.Field("cover", &Album::cover).Field("pages", &Album::pages);
    }
    LazyPicture cover;
    std::vector<LazyPicture> pages;
};

TEST_F(LayoutTest, LazyPicturesAreLoadedOnlyWhenAsked) {
    app.runtime().registry().Register<Album>("Album");
    // Real picture data this time, because the requests further down do decode it.
    app.WriteContent("Pics/Cover.png", TestPng());
    app.WriteContent("Pics/Page.png", TestPng());
    const std::string layout = R"({"objects": [{"name": "A", "components": [{"type": "Album",
        "cover": "Pics/Cover", "pages": ["Pics/Page", null, "Pics/Lost"]}]}]})";
    Template scene;
    scene.document = json::parse(layout);
    AssetNeeds needs(app.runtime().resources(), app.runtime().registry());
    needs.Scene(scene);
    EXPECT_TRUE(needs.items().empty()) << "a scene load gathers none of them";
    app.BuildLayout(layout);
    EXPECT_EQ(app.runtime().resources().heldCount(), 0u) << "the layout load decodes none";
    Album& album = *app.Find("A")->GetComponent<Album>();
    ASSERT_EQ(album.pages.size(), 3u);
    // Before a request a lazy picture is not ready, and taking it gives null instead of loading it
    // on the spot.
    EXPECT_FALSE(album.cover.ready());
    EXPECT_EQ(album.cover.Take(app.runtime()), nullptr);

    // Holds a reference so that the requests reach the album's own pictures and not copies of
    // them.
    struct Case {
        LazyPicture& picture;
        const char* name;  // null: none
    };
    for (const Case& c : {Case{album.cover, "Cover"}, Case{album.pages[0], "Page"},
                          Case{album.pages[1], nullptr}, Case{album.pages[2], nullptr}}) {
        // The null page and the lost file become ready as well. Ready means that the request is
        // settled, not that there is a picture, so the result of Take still has to be checked for
        // null.
        c.picture.Request(app.runtime());
        EXPECT_TRUE(c.picture.ready()) << c.picture.path();  // headless: at once
        const Asset<Picture> taken = c.picture.Take(app.runtime());
        EXPECT_EQ(taken ? taken->name : "", c.name ? c.name : "") << c.picture.path();
        EXPECT_EQ(c.picture.Take(app.runtime()), taken) << "the same picture each time";
    }
    std::vector<std::string> warnings;
    for (const LogLine& line : app.runtime().log().lines())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    // The null page has no path and is passed over in silence. The lost file gives one warning and
    // no error, however often it is taken.
    EXPECT_EQ(warnings, Lines{"no picture \"Pics/Lost\" to show"});
    EXPECT_EQ(Errors(), Lines{});
}

TEST_F(LayoutTest, BuildsObjectsRectsAndComponentFields) {
    app.BuildLayout(R"({"objects": [
        {"name": "Root", "layer": 3, "position": [1, 2, 3], "scale": [2, 4], "rotation": [0, 0, 45],
         "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "pivot": [0, 1], "size": [-10, 20]},
         "components": [{"type": "Widget", "count": 4, "speed": 2, "label": "hi", "flag": true,
                         "tint": "#FF8000", "offset": [3, 4.5], "steps": [1, 2, 3],
                         "buddy": "Later/Leaf", "volume": 0.5, "startOrder": 2, "enabled": false}],
         "children": [{"name": "Kid", "active": false}, {"name": "Plain"}]},
        {"name": "Later", "children": [{"name": "Leaf"}]}]})");
    EXPECT_EQ(Errors(), Lines{});

    SceneObject* root = app.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer, 3);
    EXPECT_EQ(root->localPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(root->localScale, (Vector3{2, 4, 1}));  // an unnamed depth keeps its default
    EXPECT_EQ(root->localEulerAngles.z, 45);
    ASSERT_TRUE(root->hasRect);
    EXPECT_EQ(root->rect.anchorMin, (Vector2{0, 0.5f}));
    EXPECT_EQ(root->rect.anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(root->rect.pivot, (Vector2{0, 1}));
    EXPECT_EQ(root->rect.sizeDelta, (Vector2{-10, 20}));
    // An object has a rectangle only if its layout has a "rect" key.
    EXPECT_FALSE(app.Find("Plain")->hasRect);
    EXPECT_FALSE(app.Find("Root/Kid")->activeSelf());
    EXPECT_TRUE(app.Find("Root/Plain")->activeSelf());
    // Inactive children count: Kid is inactive but is one of the two.
    EXPECT_EQ(root->childCount(), 2);

    Widget* w = root->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->count, 4);
    EXPECT_EQ(w->speed, 2.0f);
    EXPECT_EQ(w->label, "hi");
    EXPECT_TRUE(w->flag);
    // The hex pairs are FF = 255, 80 = 128 and 00 = 0.
    EXPECT_EQ(w->tint, Color::FromBytes(255, 128, 0));
    EXPECT_EQ(w->offset, (Vector2{3, 4.5f}));
    EXPECT_EQ(w->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w->buddy.get(), app.Find("Later/Leaf"));
    EXPECT_TRUE(w->buddyAtAwake);  // a reference to an object built later in the file
    EXPECT_EQ(w->volume, 5.0f);
    EXPECT_EQ(w->startOrder, 2);
    // Disabling a component does not keep it from being awoken, as the check after this one shows.
    EXPECT_FALSE(w->enabled());
    EXPECT_TRUE(w->awoken());
}

TEST_F(LayoutTest, BindingsCallNamedHandlersWithOrWithoutAnArgument) {
    // Button comes before Receiver in the file, so its bindings can be resolved only once the
    // later objects exist. A target may be a bare name or a path, as in "Receiver" and
    // "Panel/Receiver".
    app.BuildLayout(R"({"objects": [{"name": "Panel", "children": [
        {"name": "Button", "components": [{"type": "Widget",
            "onTap": [
                {"target": "Receiver", "component": "Receiver", "handler": "Ping"},
                {"target": "Panel/Receiver", "component": "Receiver", "handler": "Say",
                 "argument": "hello"},
                {"target": "Receiver", "component": "Receiver", "handler": "Set", "argument": 2},
                {"target": "Receiver", "component": "Receiver", "handler": "Count", "argument": 7},
                {"target": "Receiver", "component": "Receiver", "handler": "Say", "argument": true},
                {"target": "Receiver", "component": "Receiver", "handler": "Say"}],
            "onValue": [
                {"target": "Receiver", "component": "Receiver", "handler": "Set"},
                {"target": "Receiver", "component": "Receiver", "handler": "Set", "argument": 0.5},
                {"target": "Receiver", "component": "Receiver", "handler": "Ping"},
                {"target": "Receiver", "component": "Receiver", "handler": "Count"}]}]},
        {"name": "Receiver", "components": [{"type": "Receiver"}]}]}]})");
    EXPECT_EQ(Errors(), Lines{});
    Widget* button = WidgetOf("Button");
    Receiver* receiver = app.Find("Receiver")->GetComponent<Receiver>();
    // This event carries no value, so each handler gets the argument from the layout, turned into
    // its own type: the number 2 reaches Set as a float and true reaches Say as the text "True".
    // The last binding has no argument, and Say gets an empty text.
    button->onTap.Invoke();
    EXPECT_EQ(receiver->calls,
              (Lines{"Ping", "Say hello", "Set 2", "Count 7", "Say True", "Say "}));
    receiver->calls.clear();
    button->onValue.Invoke(0.25f);  // without an argument the event's own value is passed
    // A given argument wins over the event's value: the second binding sets 0.5 although 0.25 was
    // sent. Ping takes no parameter and drops the value. Count takes an int and is not handed the
    // float at all, so it gets 0.
    EXPECT_EQ(receiver->calls, (Lines{"Set 0.25", "Set 0.5", "Ping", "Count 0"}));

    // A destroyed target is left out.
    app.runtime().tree().Destroy(&receiver->sceneObject());
    // The receiver pointer must not be used from here on. What is left to check is that invoking
    // both events with a vanished target does no harm.
    app.RunFrames(1);
    button->onTap.Invoke();
    button->onValue.Invoke(1);
}

TEST_F(LayoutTest, ErrorsNameFileObjectAndKeyAndTheRestIsBuilt) {
    struct Case {
        const char* what;
        std::string objects;  // the first roots; an intact "After" follows them
        Lines mentions;       // all in one error line
        // For errors in a root that follows another root. The line must not contain "First", or
        // the report would place the mistake in the root before it. Empty means there is nothing
        // to exclude.
        std::string notMentioned = "";
        std::function<void(LayoutApp&)> check = {};
    };
    // Opens Root and its child Box, and each case closes them again with "}]}" after its own keys.
    // The path in the errors is therefore Root/Box.
    const std::string box = R"({"name": "Root", "children": [{"name": "Box", )";
    // Each case holds one kind of mistake, and where a check is given it shows that the neighbours
    // of the mistake survive, such as a count of 2 beside an unknown field. Numbers must fit their
    // target: 3000000000 is beyond the largest 32-bit int, 2147483647, and 1e39 is beyond the
    // largest float, about 3.4e38. Both are reported as the wrong kind and not clipped.
    const Case cases[] = {
        {"unknown component",
         box + R"("components": [{"type": "Nope"}, {"type": "Widget", "count": 1}]}]})",
         {"bad.json", "Root/Box", "Nope", "unknown component"},
         "",
         [](LayoutApp& t) { EXPECT_EQ(t.WidgetOf("Box")->count, 1); }},
        {"unknown field",
         box + R"("components": [{"type": "Widget", "wobble": 1, "count": 2}]}]})",
         {"bad.json", "Root/Box", "Widget.wobble", "unknown field"},
         "",
         [](LayoutApp& t) { EXPECT_EQ(t.WidgetOf("Box")->count, 2); }},
        {"text for a number",
         box + R"("components": [{"type": "Widget", "count": "three"}]}]})",
         {"bad.json", "Root/Box", "Widget.count", "wrong kind"}},
        {"fraction for a whole number",
         box + R"("components": [{"type": "Widget", "count": 1.5}]}]})",
         {"bad.json", "Root/Box", "Widget.count", "wrong kind"}},
        {"wrong list item",
         box + R"("components": [{"type": "Widget", "steps": [1, "x"]}]}]})",
         {"bad.json", "Root/Box", "Widget.steps", "wrong kind"}},
        {"bad colour",
         box + R"("components": [{"type": "Widget", "tint": "#GG0000"}]}]})",
         {"bad.json", "Root/Box", "Widget.tint", "wrong kind"}},
        {"short rect size",
         box + R"("rect": {"size": [1]}}]})",
         {"bad.json", "Root/Box", "rect.size", "wrong kind"}},
        {"unknown rect key",
         box + R"("rect": {"width": 5}}]})",
         {"bad.json", "Root/Box", "rect.width", "unknown key"}},
        {"text for a position",
         box + R"("position": "left"}]})",
         {"bad.json", "Root/Box", "position", "wrong kind"}},
        {"unknown object key",
         box + R"("colour": "red"}]})",
         {"bad.json", "Root/Box", "colour", "unknown key"}},
        {"unknown handler",
         box + R"("components": [{"type": "Receiver"}, {"type": "Widget", "onTap": [
             {"target": "Root/Box", "component": "Receiver", "handler": "Nope"}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "Nope"}},
        {"missing binding target",
         box + R"("components": [{"type": "Widget", "onTap": [
             {"target": "Ghost", "component": "Receiver", "handler": "Ping"}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "Ghost"}},
        {"target without the component",
         box + R"("components": [{"type": "Widget", "onTap": [
             {"target": "After", "component": "Receiver", "handler": "Ping"}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "Receiver", "After"}},
        {"binding without a handler",
         box + R"("components": [{"type": "Widget", "onTap": [{"target": "After"}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "handler"}},
        {"missing referenced object",
         box + R"("components": [{"type": "Widget", "buddy": "Nobody", "count": 3}]}]})",
         {"bad.json", "Root/Box", "Widget.buddy", "Nobody"},
         "",
         [](LayoutApp& t) { EXPECT_EQ(t.WidgetOf("Box")->count, 3); }},
        {"object without a name",
         R"({"name": "Root", "children": [{"position": [1, 2]}, {"name": "Named"}]})",
         {"bad.json", "Root", "name"},
         "",
         [](LayoutApp& t) { EXPECT_NE(t.app.Find("Root/Named"), nullptr); }},
        {"root without a name after another root",
         R"({"name": "First", "children": [{"name": "Inner"}]}, {"layer": 1})",
         {"bad.json", "name"},
         "First"},
        {"child that is no object",
         R"({"name": "Root", "children": [42, {"name": "Named"}]})",
         {"bad.json", "Root", "object"},
         "",
         [](LayoutApp& t) { EXPECT_NE(t.app.Find("Root/Named"), nullptr); }},
        {"root that is no object after another root",
         R"({"name": "First", "children": [{"name": "Inner"}]}, "oops")",
         {"bad.json", "object"},
         "First"},
        {"binding component that is a number",
         box + R"("components": [{"type": "Widget", "onTap": [
             {"target": "After", "component": 5, "handler": "Ping"}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "component"}},
        {"binding argument that is a list",
         box + R"("components": [{"type": "Widget", "onTap": [
             {"target": "After", "component": "Receiver", "handler": "Ping", "argument": [1]}]}]}]})",
         {"bad.json", "Root/Box", "Widget.onTap", "argument"}},
        {"whole number beyond an int",
         box + R"("components": [{"type": "Widget", "count": 3000000000}]}]})",
         {"bad.json", "Root/Box", "Widget.count", "wrong kind"}},
        {"number beyond a float",
         box + R"("components": [{"type": "Widget", "speed": 1e300, "offset": [1, -1e39]}]}]})",
         {"bad.json", "Root/Box", "Widget.speed", "wrong kind"}},
        {"list of numbers with one beyond a float",
         box + R"("scale": [1, 1e39]}]})",
         {"bad.json", "Root/Box", "scale", "wrong kind"}},
        {"missing template",
         box + R"("template": "Templates/Missing"}]})",
         {"bad.json", "Root", "template"},
         "",
         [](LayoutApp& t) { EXPECT_NE(t.app.Find("Root/Box"), nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh app for each case keeps the errors of one case out of the next.
        LayoutApp t;
        t.app.BuildLayout(
            R"({"objects": [)" + c.objects +
                R"(, {"name": "After", "components": [{"type": "Widget", "count": 7}]}]})",
            "bad.json");
        Lines errors = t.Errors();
        bool named = false;
        // A single line has to hold all the parts. Parts spread over several errors do not count,
        // since a reader needs the file, the object and the key together.
        for (const std::string& line : errors) {
            bool all = true;
            for (const std::string& part : c.mentions)
                all = all && line.find(part) != std::string::npos;
            if (all && (c.notMentioned.empty() || line.find(c.notMentioned) == std::string::npos))
                named = true;
        }
        EXPECT_TRUE(named) << "errors:\n" << ::testing::PrintToString(errors);
        // The root after the faulty one must be whole, with its component and field, whatever went
        // wrong before it.
        ASSERT_NE(t.WidgetOf("After"), nullptr);
        EXPECT_EQ(t.WidgetOf("After")->count, 7);
        if (c.check) c.check(t);
    }
}

TEST_F(LayoutTest, SceneFilesThatCannotBeReadAreErrorsAndTheAppGoesOn) {
    // Boot reads this list and starts its first scene, which is why GoodRoot exists right after
    // it.
    app.WriteContent(
        "Scenes/Build.json",
        R"({"scenes": ["Scenes/Good.json", "Scenes/Broken.json", "Scenes/Odd.json"]})");
    app.WriteContent("Scenes/Good.json", R"({"objects": [{"name": "GoodRoot"}]})");
    // Cut off in the middle, so it is not valid JSON. The file after it is valid JSON, but its
    // "objects" is a number and not a list. Both must fail without stopping the app.
    app.WriteContent("Scenes/Broken.json", R"({"objects": [{"name": )");
    app.WriteContent("Scenes/Odd.json", R"({"objects": 5})");
    app.runtime().Boot();
    EXPECT_NE(app.Find("GoodRoot"), nullptr);

    for (const char* scene : {"Broken", "Odd"}) {
        SCOPED_TRACE(scene);
        // Errors from earlier rounds stay in the log, so only the lines from this index on belong
        // to the current scene.
        const std::size_t before = Errors().size();
        app.runtime().scenes().LoadScene(scene);
        // The load is carried out in the next frame, so errors and objects are looked at only
        // after it.
        app.RunFrames(1);
        Lines errors = Errors();
        ASSERT_GT(errors.size(), before);
        bool named = false;
        for (std::size_t i = before; i < errors.size(); ++i)
            named = named || errors[i].find(std::string("Scenes/") + scene) != std::string::npos;
        EXPECT_TRUE(named) << ::testing::PrintToString(errors);
        // The old scene is gone even though the new one could not be read. In the second round
        // this holds already, as nothing has brought GoodRoot back.
        EXPECT_EQ(app.Find("GoodRoot"), nullptr);
        app.RunFrames(1);
    }
    app.runtime().scenes().LoadScene("Good");
    app.RunFrames(1);
    EXPECT_NE(app.Find("GoodRoot"), nullptr);
}

class TemplateTest : public LayoutTest {
  protected:
    // The binding's target starts with the template's own name, "Card/Face". That makes it
    // possible to test that it still finds the right face in a copy that has another name.
    TemplateTest() {
        app.WriteContent("Templates/Card.json", R"({"name": "Card", "rect": {"size": [100, 150]},
            "components": [{"type": "Widget", "count": 1, "label": "card", "onTap": [
                {"target": "Card/Face", "component": "Receiver", "handler": "Ping"}]}],
            "children": [{"name": "Face", "components": [{"type": "Receiver"}]}]})");
    }
    // The calls each card's face received, in tree order of the faces.
    std::vector<Lines> FaceCalls() {
        std::vector<Lines> calls;
        app.runtime().tree().VisitObjects([&](SceneObject& o) {
            if (o.name() == "Face") calls.push_back(o.GetComponent<Receiver>()->calls);
        });
        return calls;
    }
};

TEST_F(TemplateTest, TemplateObjectsTakeTheirOwnKeysOverTheTemplates) {
    app.BuildLayout(R"({"objects": [{"name": "Table", "children": [
        {"template": "Templates/Card", "name": "Red", "position": [10, 0],
         "children": [{"name": "Badge"}]},
        {"template": "Templates/Card", "rect": {"size": [50, 50]},
         "components": [{"type": "Receiver"}]}]}]})");
    // Red gives no rect and keeps the template's 100 x 150, while the second copy gives 50 x 50
    // and replaces it. Children and components are added rather than replaced: Red has both Face
    // and Badge, and the second copy has both the Receiver and the template's Widget.
    EXPECT_EQ(Errors(), Lines{});
    SceneObject* red = app.Find("Table/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->localPosition.x, 10);
    EXPECT_EQ(red->rect.sizeDelta, (Vector2{100, 150}));
    EXPECT_NE(red->Find("Face"), nullptr);
    EXPECT_NE(red->Find("Badge"), nullptr);
    EXPECT_EQ(WidgetOf("Red")->label, "card");

    SceneObject* plain = app.Find("Table/Card");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->rect.sizeDelta, (Vector2{50, 50}));
    EXPECT_NE(plain->GetComponent<Receiver>(), nullptr);
    EXPECT_NE(plain->GetComponent<Widget>(), nullptr);

    // Each copy's binding reaches its own face, whatever the copy is called.
    red->GetComponent<Widget>()->onTap.Invoke();
    // The first list belongs to Red's face, because Red comes first in the tree.
    EXPECT_EQ(FaceCalls(), (std::vector<Lines>{{"Ping"}, {}}));
    plain->GetComponent<Widget>()->onTap.Invoke();
    EXPECT_EQ(FaceCalls(), (std::vector<Lines>{{"Ping"}, {"Ping"}}));
}

TEST_F(TemplateTest, ATemplateNameThatIsNoTextIsAnError) {
    app.WriteContent("Templates/Numbered.json", R"({"name": 5, "children": [{"name": "Face"}]})");
    app.BuildLayout(R"({"objects": [{"name": "Table", "children": [
        {"template": "Templates/Numbered", "name": "Own"},
        {"template": "Templates/Numbered"}]}]})",
                    "table.json");
    Lines errors = Errors();
    // One error comes from the copy with a name of its own and two from the copy without one. The
    // second copy is reported under its parent Table, as it has no usable name to show.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("table.json: Table/Own: template"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("table.json: Table: template"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("\"name\""), std::string::npos) << errors[1];
    // Both copies are still built with the template's children. The one left without a name is
    // called "Object".
    EXPECT_NE(app.Find("Table/Own/Face"), nullptr);
    EXPECT_NE(app.Find("Table/Object/Face"), nullptr);
}

// The number of objects below `root`, itself included.
int CountObjects(const SceneObject& root) {
    int count = 1;
    for (auto& child : root.children()) count += CountObjects(*child);
    return count;
}

TEST_F(TemplateTest, ATemplateInsideItselfIsLeftOutWhateverItsFanOut) {
    // Twice holds two copies of itself; Ping and Pong hold each other.
    app.WriteContent("Templates/Twice.json", R"({"name": "Twice", "children": [
        {"template": "Templates/Twice"}, {"template": "Templates/Twice"}, {"name": "Leaf"}]})");
    app.WriteContent("Templates/Ping.json",
                     R"({"name": "Ping", "children": [{"template": "Templates/Pong"}]})");
    app.WriteContent("Templates/Pong.json",
                     R"({"name": "Pong", "children": [{"template": "Templates/Ping"}]})");
    app.BuildLayout(R"({"objects": [{"template": "Templates/Twice"}, {"template": "Templates/Ping"},
        {"name": "After"}]})",
                    "loop.json");
    Lines errors = Errors();
    // Two errors come from the two copies inside Twice and one from the Ping inside Pong. Each
    // repeat is cut at its first occurrence, so the errors do not multiply with depth.
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    for (const std::string& error : errors)
        EXPECT_NE(error.find("inside itself"), std::string::npos);
    EXPECT_NE(errors[0].find("loop.json: Twice: template"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("Templates/Ping"), std::string::npos) << errors[2];
    EXPECT_EQ(CountObjects(*app.Find("Twice")), 2);  // itself and its leaf
    // Pong is built once inside Ping, and only the Ping below it is left out.
    EXPECT_NE(app.Find("Ping/Pong"), nullptr);
    EXPECT_NE(app.Find("After"), nullptr);

    // A template built on its own meets itself inside too.
    Asset<Template> twice = app.runtime().resources().LoadTemplate("Templates/Twice");
    ASSERT_NE(twice, nullptr);
    SceneObject* copy = app.runtime().loader().Instantiate(*twice, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CountObjects(*copy), 2);
    // The three errors from before plus two new ones for the copies inside Twice.
    EXPECT_EQ(Errors().size(), 5u);

    // Gathering a scene's needs before a load meets the same templates and ends too.
    AssetNeeds needs(app.runtime().resources(), app.runtime().registry());
    Template scene;
    scene.document = json::parse(R"({"objects": [{"template": "Templates/Twice"},
        {"template": "Templates/Ping"}]})");
    needs.Scene(scene);
    EXPECT_EQ(needs.items().size(), 3u);  // the three templates, once each
}

TEST_F(TemplateTest, TemplatesThatMultiplyEachOtherAreCutShort) {
    // Level n holds two copies of level n + 1: 2^31 objects in all, no cycle.
    for (int level = 0; level < 30; ++level)
        app.WriteContent("Templates/Level" + std::to_string(level) + ".json",
                         R"({"name": "L", "children": [{"template": "Templates/Level)" +
                             std::to_string(level + 1) + R"("}, {"template": "Templates/Level)" +
                             std::to_string(level + 1) + R"("}]})");
    // Ends the chain: it names no further template, so there is no cycle to detect and only a
    // limit on the number of objects can stop the build.
    app.WriteContent("Templates/Level30.json", R"({"name": "L"})");
    app.BuildLayout(R"({"objects": [{"template": "Templates/Level0"}, {"name": "After"}]})",
                    "many.json");
    Lines errors = Errors();
    // Reaching the limit is reported once, not for each object left out.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("many.json"), std::string::npos);
    EXPECT_NE(errors[0].find("10000 objects"), std::string::npos) << errors[0];
    int objects = 0;
    app.runtime().tree().VisitObjects([&](SceneObject&) { ++objects; });
    EXPECT_EQ(objects, 10000);
}

TEST_F(TemplateTest, DeeplyNestedLayoutsAreRefusedWithoutRecursingThroughThem) {
    // 50 000 levels of children, as a file of the store and as a document.
    std::string deep;
    // Each level opens an object and a list, and the next loop closes both again, so the text is
    // well-formed and only its depth can be the reason for refusing it.
    for (int i = 0; i < 50000; ++i) deep += R"({"name": "N", "children": [)";
    for (int i = 0; i < 50000; ++i) deep += "]}";
    app.WriteContent("Templates/Deep.json", deep);
    EXPECT_EQ(app.runtime().resources().LoadTemplate("Templates/Deep"), nullptr);
    Lines errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Templates/Deep"), std::string::npos);
    EXPECT_NE(errors[0].find("nested more than 256 deep"), std::string::npos) << errors[0];

    // Just within the limit the document loads, and objects stop at their own limit.
    std::string within;
    // A level adds two steps of JSON depth, the object and its "children" list, so 128 levels make
    // exactly 256. That is not more than 256, and the document loads.
    for (int i = 0; i < 128; ++i) within += R"({"name": "N", "children": [)";
    for (int i = 0; i < 128; ++i) within += "]}";
    app.WriteContent("Templates/Within.json", within);
    Asset<Template> layout = app.runtime().resources().LoadTemplate("Templates/Within");
    ASSERT_NE(layout, nullptr);
    // The returned object does not matter here. The second error is raised by the building of
    // objects, whose depth limit is lower than what the file check lets through.
    app.runtime().loader().Instantiate(*layout, nullptr);
    errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("nested too deep"), std::string::npos) << errors[1];

    // Parsed here directly, so the depth check made for files of the store does not apply, and the
    // loader has to stop on its own limit. The second value is the file name that the error must
    // show.
    Template document{"Deep", "deep.json", nlohmann::json::parse(deep)};
    app.runtime().loader().Instantiate(document, nullptr);
    errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[2].find("deep.json"), std::string::npos);
    EXPECT_NE(errors[2].find("nested too deep"), std::string::npos) << errors[2];
}

TEST_F(TemplateTest, InstantiateBuildsAnAwakeCopyUnderTheParent) {
    SceneTree& tree = app.runtime().tree();
    rt::Asset<rt::Template> card = app.runtime().resources().LoadTemplate("Templates/Card");
    ASSERT_NE(card, nullptr);
    SceneObject* left = tree.CreateObject("Left");
    // Takes index 0 under Left, so the copy's index of 1 shows that it is added after the existing
    // children.
    tree.CreateObject("Existing", left);
    SceneObject* right = tree.CreateObject("Right");
    // Set before the copy is made, so that the copy under Right starts below an inactive parent
    // and its Awake has to wait.
    right->SetActive(false);

    SceneObject* a = app.runtime().loader().Instantiate(*card, left);
    SceneObject* b = app.runtime().loader().Instantiate(*card, right);
    SceneObject* c = app.runtime().loader().Instantiate(*card, nullptr);
    EXPECT_EQ(Errors(), Lines{});
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->parent(), left);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(a->path(), "Left/Card");
    // No frame has run since Instantiate, so the copy must be awoken before that call returns. In
    // the same way, activating Right further down wakes its copy at once.
    EXPECT_TRUE(a->GetComponent<Widget>()->awoken());
    EXPECT_FALSE(b->GetComponent<Widget>()->awoken());  // waits for its parent
    right->SetActive(true);
    EXPECT_TRUE(b->GetComponent<Widget>()->awoken());

    b->GetComponent<Widget>()->onTap.Invoke();
    // The faces are in tree order: Left's copy, Right's copy, then the copy at the root. Only the
    // middle one was invoked, so the copies share no bindings.
    EXPECT_EQ(FaceCalls(), (std::vector<Lines>{{}, {"Ping"}, {}}));
    EXPECT_EQ(a->GetComponent<Widget>()->count, 1);
}

}  // namespace
}  // namespace rt
