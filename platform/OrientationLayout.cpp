/*
 * Turns an object's orientation blocks into sparse sets of values and switches the object between
 * them. Read parses each block against the object's present values, so the object's own keys and
 * its Arrangement have to be in place first. It then saves in own_ the object's value for what
 * either block names, applies the current orientation and has the screen follow the component.
 * Apply takes a field from the block, else from own_, else leaves the object's value alone.
 */
#include "platform/OrientationLayout.h"

#include <string>

#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Screen.h"

namespace rt {

namespace {

// Reads a block's "rect": its keys over the object's own rectangle.
bool ReadRectOver(const json& v, RectLayout& rect, LayoutContext& ctx, const std::string& where) {
    if (!v.is_object()) return false;
    for (auto& [key, value] : v.items()) {
        ctx.key = where + "." + key;
        // Points at the member the key names inside the caller's copy; null marks a key that is
        // not part of a rectangle.
        Vector2* field = key == "anchorMin"   ? &rect.anchorMin
                         : key == "anchorMax" ? &rect.anchorMax
                         : key == "pivot"     ? &rect.pivot
                         : key == "size"      ? &rect.sizeDelta
                                              : nullptr;
        if (!field)
            ctx.Error("unknown key");
        else if (!ReadValue(value, *field, ctx))
            ctx.Error("value of the wrong kind");
    }
    // Bad keys were reported one by one above, so the result is still true and the readable keys
    // count. False is kept for a value that is not an object, which ReadBlock reports itself.
    return true;
}

// Reads a block's "arrangement": its fields over the Arrangement's own.
bool ReadArrangementOver(const json& v, ArrangementSettings& settings, LayoutContext& ctx,
                         const std::string& where) {
    if (!v.is_object()) return false;
    for (auto& [key, value] : v.items()) {
        ctx.key = where + "." + key;
        // The name is tested before the value so that a misspelt field and a bad value give
        // different errors.
        if (!Arrangement::HasSetting(key))
            ctx.Error("unknown field");
        else if (!Arrangement::ReadSetting(key, value, settings))
            ctx.Error("value of the wrong kind");
    }
    return true;
}

// Fills `place` from one block without changing the object: each value is read into a local copy
// and stored only when its reader succeeds. A field that fails stays empty, and the remaining keys
// are still read.
void ReadBlock(const json& block, const std::string& name, SceneObject& object, ObjectPlace& place,
               LayoutContext& ctx) {
    ctx.key = name;
    if (!block.is_object()) return ctx.Error("value of the wrong kind");
    for (auto& [key, value] : block.items()) {
        const std::string where = name + "." + key;
        ctx.key = where;
        bool ok = true;
        if (key == "rect") {
            if (!object.hasRect) {
                ctx.Error("a rectangle for one orientation needs the object's own \"rect\"");
                // The error is already reported; going on to the check at the end of the loop is
                // not needed.
                continue;
            }
            // Starts from the object's rectangle, so a block that gives only "size" keeps the
            // object's anchors and pivot.
            RectLayout rect = object.rect;
            ok = ReadRectOver(value, rect, ctx, where);
            if (ok) place.rect = rect;
        } else if (key == "position" || key == "scale" || key == "rotation") {
            // Two numbers keep the object's own depth (or depth scale).
            Vector3 v = key == "position" ? object.localPosition
                        : key == "scale"  ? object.localScale
                                          : object.localEulerAngles;
            ok = ReadValue(value, v, ctx);
            if (ok)
                (key == "position" ? place.position
                 : key == "scale"  ? place.scale
                                   : place.rotation) = v;
        } else if (key == "active") {
            bool active = true;
            ok = ReadValue(value, active, ctx);
            if (ok) place.active = active;
        } else if (key == "arrangement") {
            const Arrangement* arrangement = object.GetComponent<Arrangement>();
            if (!arrangement) {
                ctx.Error("no Arrangement on the object");
                continue;
            }
            // A full copy of the component's settings is the base, so the stored settings are
            // complete and Apply can set them in one call.
            ArrangementSettings settings = arrangement->settings();
            ok = ReadArrangementOver(value, settings, ctx, where);
            if (ok) place.arrangement = settings;
        } else {
            ctx.Error("unknown key");
            continue;
        }
        if (!ok) {
            ctx.key = where;
            ctx.Error("value of the wrong kind");
        }
    }
}

}  // namespace

void OrientationLayout::Read(const json* portrait, const json* landscape, SceneObject& object,
                             LayoutContext& ctx) {
    // An object without blocks gets no component at all.
    if (!portrait && !landscape) return;
    auto* layout = object.AddComponent<OrientationLayout>();
    if (portrait) ReadBlock(*portrait, "portrait", object, layout->portrait_, ctx);
    if (landscape) ReadBlock(*landscape, "landscape", object, layout->landscape_, ctx);
    // What a block names returns to the object's own value in the other orientation.
    const ObjectPlace &p = layout->portrait_, &l = layout->landscape_;
    // These copies must be taken before Apply below, which overwrites the same fields of the
    // object. If only portrait names a scale, say 2 on an object of scale 1, own_ keeps the 1 and
    // landscape sets it again.
    ObjectPlace& own = layout->own_;
    if (p.rect || l.rect) own.rect = object.rect;
    if (p.position || l.position) own.position = object.localPosition;
    if (p.scale || l.scale) own.scale = object.localScale;
    if (p.rotation || l.rotation) own.rotation = object.localEulerAngles;
    if (p.active || l.active) own.active = object.activeSelf();
    if (p.arrangement || l.arrangement)
        if (const Arrangement* arrangement = object.GetComponent<Arrangement>())
            own.arrangement = arrangement->settings();
    Screen& screen = ctx.tree().runtime().screen();
    layout->Apply(screen.portrait());
    screen.Follow(*layout);
}

void OrientationLayout::Apply(bool portrait) {
    const ObjectPlace& block = place(portrait);
    // Works on any member through a pointer to it and returns an optional, empty when neither the
    // block nor own_ has a value. The tests below ask whether a value is present, not what it is,
    // so an "active" of false is still applied.
    auto pick = [&](auto member) { return (block.*member) ? block.*member : own_.*member; };
    SceneObject& object = sceneObject();
    if (auto rect = pick(&ObjectPlace::rect)) object.rect = *rect;
    if (auto position = pick(&ObjectPlace::position)) object.localPosition = *position;
    if (auto scale = pick(&ObjectPlace::scale)) object.localScale = *scale;
    if (auto rotation = pick(&ObjectPlace::rotation)) object.localEulerAngles = *rotation;
    if (auto settings = pick(&ObjectPlace::arrangement))
        if (Arrangement* arrangement = object.GetComponent<Arrangement>())
            arrangement->SetSettings(*settings);
    // Set before SetActive, so components that run because of it already see the new orientation
    // in applied().
    applied_ = portrait ? 1 : 0;
    // Last: showing or hiding the object may run its components.
    if (auto active = pick(&ObjectPlace::active)) object.SetActive(*active);
}

const char* OrientationLayout::applied() const {
    // applied_ is -1 until the first Apply.
    return applied_ < 0 ? "" : applied_ == 1 ? "portrait" : "landscape";
}

}  // namespace rt
