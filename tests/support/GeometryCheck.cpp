/*
 * Turns the state of a running app's object tree into lines of text, where an empty list means
 * nothing was found. The control check first gathers what a tap could reach, with each rectangle
 * cut down to what its scroll views let through, and then tests those rectangles against the
 * screen and against one another. The label check measures text with the app's font. The scene
 * entry point boots an app of its own, lets it settle, runs both checks on the same tree and puts
 * the scene and shape before each line. The checks only read the tree, so it must be laid out
 * before they run.
 */
#include "support/GeometryCheck.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/EventSystem.h"
#include "platform/Font.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/SnapScroller.h"
#include "platform/ui/Backdrop.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/TestRuntime.h"

namespace {

using rt::Component;
using rt::Rect;
using rt::SceneObject;

// Edges that meet, or overlap by less than this, do not count.
constexpr float kTolerance = 0.5f;

// Used in two ways: to leave a view's own dragging out of the handlers, and to find the views that
// clip a control.
bool IsScrollSurface(const Component& c) {
    return dynamic_cast<const rt::ScrollView*>(&c) || dynamic_cast<const rt::SnapScroller*>(&c);
}

// The scroll surface exception belongs to the drag test alone. A scroll view that also carries an
// enabled button still counts, through the button.
bool HasHandler(const SceneObject& object) {
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const rt::Selectable*>(c.get()) ||
            dynamic_cast<const rt::PointerDownHandler*>(c.get()) ||
            dynamic_cast<const rt::PointerUpHandler*>(c.get()) ||
            dynamic_cast<const rt::PointerClickHandler*>(c.get()) ||
            (dynamic_cast<const rt::DragHandler*>(c.get()) && !IsScrollSurface(*c)))
            return true;
    }
    return false;
}

bool IsControl(const SceneObject& object) {
    return HasHandler(object) && !object.GetComponent<rt::Backdrop>();
}

// Whether the pointer can hit the object or something active below it.
bool CanBeHit(const SceneObject& object) {
    // Looking at the object's own flag is enough, since the walk goes downwards and the caller has
    // already asked for activeInHierarchy.
    if (!object.activeSelf()) return false;
    // An object without a rectangle cannot be hit itself, but its children still can, so the
    // search goes on below it.
    if (object.hasRect)
        for (auto& c : object.components())
            if (auto* target = dynamic_cast<const rt::RaycastTarget*>(c.get()))
                if (c->enabled() && target->raycastTarget()) return true;
    return std::any_of(object.children().begin(), object.children().end(),
                       [](auto& child) { return CanBeHit(*child); });
}

// Multiplies the enabled groups from the object up to its root by the strongest alpha among its
// own enabled graphics. Groups of 0.5 and 0.5 with graphics of 0.2 and 0.8 give 0.25 * 0.8 = 0.2.
// Graphics of parents do not count.
float Alpha(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const rt::ControlGroup* group : o->GetComponents<rt::ControlGroup>())
            if (group->enabled()) alpha *= group->alpha;
    // Below any real alpha, so that having no enabled graphic (the groups alone decide) differs
    // from having a fully transparent one (the result is 0).
    float own = -1;
    for (const rt::Graphic* graphic : object.GetComponents<rt::Graphic>())
        if (graphic->enabled()) own = std::max(own, graphic->color().a);
    return own < 0 ? alpha : alpha * own;
}

// Both sides must exceed the tolerance: spans 0 to 100 and 99.6 to 200 share 0.4 and give nothing.
// Rectangles apart give a negative size and end the same way. As this also does the clipping, a
// strip that thin counts as not shown.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width),
                y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 - x0 <= kTolerance || y1 - y0 <= kTolerance) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::string Describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return text;
}

// The pointer is borrowed from the tree, so a list of these holds only while no object is
// destroyed.
struct Control {
    const SceneObject* object;
    Rect rect;  // as far as it shows
};

// The last object in drawing order below `object` (itself included) hit at
// `p`, passing over inactive objects, subtrees that take no input and
// other controls: what a tap there would meet if the controls around
// `mine` were not there.
const SceneObject* TopPassiveHit(const SceneObject& object, rt::Vector2 p,
                                 const SceneObject& mine) {
    if (!object.activeSelf()) return nullptr;
    // Cuts off other controls with all they hold, those nested in `mine` included. A control that
    // holds `mine` must stay open, or the walk would never get down to it.
    if (&object != &mine && !mine.IsChildOf(&object) && IsControl(object)) return nullptr;
    for (auto& c : object.components())
        if (auto* gate = dynamic_cast<const rt::InputGate*>(c.get()))
            if (c->enabled() && !gate->takesInput()) return nullptr;
    // Later children are drawn over earlier ones and children over their parent, so going
    // backwards and testing the object last makes the first hit the topmost.
    for (int i = object.childCount() - 1; i >= 0; --i)
        if (const SceneObject* hit = TopPassiveHit(*object.GetChild(i), p, mine)) return hit;
    return rt::IsHit(object, p) ? &object : nullptr;
}

// Whether a tap on some of `shown` reaches `object` (or what it holds), the
// other controls aside: a control that passive pictures drawn later cover
// wholly (a panel put behind the background) does not show. A control
// covered by another control shows, and overlaps it.
bool Uncovered(const rt::SceneTree& tree, const SceneObject& object, const Rect& shown) {
    // Samples the middles of a 5 by 5 grid: a width of 100 is tried at 10, 30, 50, 70 and 90,
    // never on the edge itself. One point that gets through is enough.
    constexpr int kSteps = 5;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const rt::Vector2 p{shown.x + shown.width * (float(i) + 0.5f) / kSteps,
                                shown.y + shown.height * (float(j) + 0.5f) / kSteps};
            const SceneObject* hit = nullptr;
            // Roots are taken last to first for the same reason as children: the later one lies on
            // top.
            for (int r = int(tree.roots().size()) - 1; r >= 0 && !hit; --r)
                hit = TopPassiveHit(*tree.roots()[std::size_t(r)], p, object);
            // A hit on something inside the control, such as the label of a button, is a hit on
            // the control.
            if (hit && (hit == &object || hit->IsChildOf(&object))) return true;
        }
    return false;
}

// The words of `text`: its runs between blanks and line ends.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words(1);
    for (char c : text)
        if (c == ' ' || c == '\n') {
            // A new word opens only after a filled one, so runs of blanks add nothing: "a  b "
            // gives "a" and "b", the empty word left at the end being dropped below. Empty text
            // gives no words.
            if (!words.back().empty()) words.emplace_back();
        } else
            words.back() += c;
    if (words.back().empty()) words.pop_back();
    return words;
}

}  // namespace

const std::vector<DeviceShape>& DeviceShapes() {
    static const std::vector<DeviceShape> shapes{
        {"9x19.5", {1080, 2340}}, {"9x16", {1080, 1920}},  {"3x4", {1536, 2048}},
        {"4x3", {2048, 1536}},    {"16x10", {1920, 1200}}, {"16x9", {1920, 1080}},
        {"21x9", {2520, 1080}},
    };
    return shapes;
}

std::vector<std::string> ControlGeometryProblems(rt::Runtime& runtime) {
    const Rect screen = runtime.tree().screenRect();
    std::vector<Control> controls;
    runtime.tree().VisitObjects([&](SceneObject& object) {
        if (!object.hasRect || !object.activeInHierarchy() || !IsControl(object) ||
            !rt::TakesInput(object) || !CanBeHit(object) || Alpha(object) <= 0)
            return;
        // Seen through the scroll and panel views it is in.
        std::optional<Rect> shown = object.ScreenRect();
        // Starts at the parent, so a view does not clip itself. Nested views narrow the rectangle
        // in turn, and the walk stops once nothing is left.
        for (const SceneObject* o = object.parent(); o && shown; o = o->parent())
            if (std::any_of(o->components().begin(), o->components().end(),
                            [](auto& c) { return c->enabled() && IsScrollSurface(*c); }))
                shown = Intersect(*shown, o->ScreenRect());
        if (!shown) return;
        // Covered or not where it can be tapped; wholly off the screen, it counts.
        const std::optional<Rect> tappable = Intersect(*shown, screen);
        // The rectangle kept is `shown`, not `tappable`: cut to the screen, it could never be
        // found leaving it.
        if (!tappable || Uncovered(runtime.tree(), object, *tappable))
            controls.push_back({&object, *shown});
    });
    std::vector<std::string> problems;
    for (const Control& c : controls) {
        const Rect& r = c.rect;
        // An edge 0.4 outside passes and one 0.6 outside is reported. A control gets one line
        // however many edges are out.
        if (r.x < screen.x - kTolerance || r.y < screen.y - kTolerance ||
            r.x + r.width > screen.x + screen.width + kTolerance ||
            r.y + r.height > screen.y + screen.height + kTolerance)
            problems.push_back(c.object->path() + " " + Describe(r) + " leaves the screen " +
                               Describe(screen));
    }
    // Starting at i + 1 takes each pair once and never sets a control against itself.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            if (a.object->IsChildOf(b.object) || b.object->IsChildOf(a.object)) continue;
            if (Intersect(a.rect, b.rect))
                problems.push_back(a.object->path() + " " + Describe(a.rect) + " overlaps " +
                                   b.object->path() + " " + Describe(b.rect));
        }
    return problems;
}

std::vector<std::string> TextFitProblems(rt::Runtime& runtime) {
    const rt::Font& font = runtime.font();
    std::vector<std::string> problems;
    // Returns a problem instead of an empty list, which would read as every label fitting.
    if (!font.loaded()) return {"no font to measure labels with"};
    runtime.tree().VisitObjects([&](SceneObject& object) {
        if (!object.hasRect || !object.activeInHierarchy()) return;
        for (const rt::Text* label : object.GetComponents<rt::Text>()) {
            if (!label->enabled() || label->text().empty() || Alpha(object) <= 0) continue;
            const Rect box = object.LocalRect();
            const float size = label->drawnFontSize();
            // Fits as drawn: each word on one line, the lines within the height.
            const std::size_t lines = font.Wrap(label->text(), size, box.width).size();
            // With a line height of 20, three lines need 60: a box 59.6 high passes, one 59 high
            // does not.
            bool fits = font.LineHeight(size) * float(lines) <= box.height + kTolerance;
            // Wrapping may break a long word to make it fit, which the line count would not show.
            // So each word is measured alone at a width it cannot fill, where the first line is
            // the whole word.
            for (const std::string& word : Words(label->text()))
                fits = fits && font.Wrap(word, size, 1e9f)[0].width <= box.width + kTolerance;
            if (!fits)
                problems.push_back(object.path() + " \"" + label->text() + "\" does not fit " +
                                   Describe(box) + " at size " + std::to_string(int(size)));
        }
    });
    return problems;
}

std::vector<std::string> SceneGeometryProblems(const std::string& scene, const DeviceShape& shape,
                                               double settleSeconds,
                                               const std::function<void(rt::Runtime&)>& then) {
    TestRuntime app(ProjectContent());
    // The size is set before Boot, so the scene starts out on the shape being checked.
    app.host().Resize(shape.pixels);
    app.runtime().Boot(scene);
    app.RunFor(settleSeconds);
    if (then) {
        then(app.runtime());
        app.RunFor(1);
    }
    const std::string where = scene + " on " + shape.name + ": ";
    std::vector<std::string> problems;
    // A scene that moved on to another is reported, and the checks still run on whatever is active
    // now.
    if (app.runtime().scenes().activeSceneName() != scene)
        problems.push_back(where + "the app is in \"" + app.runtime().scenes().activeSceneName() +
                           "\"");
    for (const std::string& line : ControlGeometryProblems(app.runtime()))
        problems.push_back(where + line);
    for (const std::string& line : TextFitProblems(app.runtime())) problems.push_back(where + line);
    return problems;
}
