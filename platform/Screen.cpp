/*
 * Converts the device's size into design units against a reference size, reads that reference from
 * a document, and keeps followers in line with the screen. An update applies the current
 * orientation first and then rearranges what changed, so arrangements work on the turned layout.
 * Followers are held as refs and dropped once their component is gone.
 */
#include "platform/Screen.h"

#include <algorithm>

#include "platform/Device.h"
#include "platform/Layout.h"
#include "platform/OrientationLayout.h"
#include "platform/SceneObject.h"
#include "platform/ui/Arrangement.h"

namespace rt {

Vector2 DesignSize(Vector2 device, const ScreenReference& reference) {
    // Sides below 1 count as 1, which keeps the divisions below away from zero.
    const Vector2 screen{std::max(1.0f, device.x), std::max(1.0f, device.y)};
    Vector2 ref{std::max(1.0f, reference.size.x), std::max(1.0f, reference.size.y)};
    // The reference turned to the screen's orientation.
    if (IsPortrait(screen) != IsPortrait(ref)) ref = {ref.y, ref.x};
    ScreenMatch match = reference.match;
    // Expand fixes the side that leaves the other at least as long as the reference. With a
    // reference of 1000x500, a 1200x900 device gives 1.33 < 2, so width is matched and the result
    // is 1000x750; 1200x400 matches height and gives 1500x500.
    if (match == ScreenMatch::Expand)
        match = screen.x / screen.y < ref.x / ref.y ? ScreenMatch::Width : ScreenMatch::Height;
    return match == ScreenMatch::Width ? Vector2{ref.x, screen.y * ref.x / screen.x}
                                       : Vector2{screen.x * ref.y / screen.y, ref.y};
}

void ReadScreenReference(const json& doc, ScreenReference& out, LayoutContext& ctx) {
    // Starts from the defaults, so a missing or faulty entry leaves its field at the default while
    // the other keys are still read.
    out = ScreenReference{};
    if (!doc.contains("screen")) return;
    const json& screen = doc["screen"];
    ctx.key = "screen";
    if (!screen.is_object()) return ctx.Error("value of the wrong kind");
    for (auto& [key, value] : screen.items()) {
        ctx.key = "screen." + key;
        if (key == "referenceSize") {
            Vector2 size;
            if (!ReadValue(value, size, ctx) || !(size.x > 0) || !(size.y > 0))
                ctx.Error("a reference size is two numbers above 0");
            else
                out.size = size;
        } else if (key == "match") {
            const std::string text = value.is_string() ? value.get<std::string>() : "";
            if (text == "expand")
                out.match = ScreenMatch::Expand;
            else if (text == "width")
                out.match = ScreenMatch::Width;
            else if (text == "height")
                out.match = ScreenMatch::Height;
            else
                ctx.Error("\"match\" is \"expand\", \"width\" or \"height\"");
        } else {
            ctx.Error("unknown key");
        }
    }
    ctx.key.clear();
}

Vector2 Screen::size() const {
    return DesignSize(device_.screenSize(), reference_);
}

void Screen::Follow(OrientationLayout& layout) {
    orientations_.push_back(layout.ref<OrientationLayout>());
}

void Screen::Follow(Arrangement& arrangement) {
    // A second entry for the same arrangement would have it looked at twice in each pass.
    if (std::none_of(arrangements_.begin(), arrangements_.end(),
                     [&](const Ref<Arrangement>& a) { return a.get() == &arrangement; }))
        arrangements_.push_back(arrangement.ref<Arrangement>());
}

void Screen::Unfollow(const Arrangement& arrangement) {
    // During an update this counts from the next pass, as the running one walks its own list.
    std::erase_if(arrangements_,
                  [&](const Ref<Arrangement>& a) { return a.get() == &arrangement; });
}

void Screen::Update() {
    auto gone = [](const auto& ref) { return !ref.get(); };
    std::erase_if(orientations_, gone);
    // Layouts already applied for this orientation are left alone; one that starts following
    // during the loop waits for the next update.
    const bool turned = portrait();
    // A copy: showing an object may add followers.
    const std::vector<Ref<OrientationLayout>> orientations = orientations_;
    for (const auto& ref : orientations)
        if (OrientationLayout* layout = ref.get())
            if (!layout->hasApplied() || layout->appliedPortrait() != turned) layout->Apply(turned);

    // Parents first; a child that resized itself to its content is taken up
    // by its parent in the next pass.
    auto depth = [](const Arrangement& a) {
        int d = 0;
        for (const SceneObject* o = a.sceneObject().parent(); o; o = o->parent()) ++d;
        return d;
    };
    // The limit of four passes ends the work even if arrangements keep changing one another; what
    // is left waits for the next update.
    for (int pass = 0; pass < 4; ++pass) {
        // Must come before the depths are taken, which dereference every ref.
        std::erase_if(arrangements_, gone);
        std::vector<std::pair<int, Ref<Arrangement>>> order;
        for (const auto& ref : arrangements_) order.emplace_back(depth(*ref.get()), ref);
        // Sorts by depth alone, a root being 0, so arrangements at equal depth keep the order they
        // began following in.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        bool any = false;
        for (auto& [d, ref] : order)
            if (Arrangement* a = ref.get(); a && a->isActiveAndEnabled() && a->Changed()) {
                a->Arrange();
                any = true;
            }
        if (!any) break;
    }
}

}  // namespace rt
