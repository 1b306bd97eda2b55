/*
 * Runs state machines over an object's components: states play clips, and clips set properties by
 * keyed curves and call component handlers by name. The layout is read into a Definition, while
 * the running values live in a Playback whose layers share their indices with the Definition's.
 * Enabling the controller builds the layers, finds the objects the curves act on and joins the
 * system's list, so the layout has to be read before that. In a step, a layer in a state may take
 * one transition, moves its time, poses its targets and then runs the handlers passed. Parameters
 * are shared by the layers of one controller, so a trigger taken by one layer is gone for the
 * next.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <array>
#include <set>

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/ui/ControlGroup.h"
#include "platform/ui/Graphic.h"

namespace rt {

// What the layout says: parameter kinds, layers of states and transitions,
// clips. It does not change once the layout is built.
struct AnimationController::Definition {
    enum class Kind { Float, Bool, Trigger };
    struct Parameter {
        // Chooses which member below counts: number for a float, flag for a bool or a trigger.
        Kind kind = Kind::Float;
        float number = 0;
        bool flag = false;  // a bool's value, or whether a trigger is set
    };

    enum class Property { Position, Scale, Rotation, Color, Alpha, Active };
    struct Key {
        float time = 0;
        // Serves every property: x, y, z and an unused 0 for position, scale and rotation, r, g,
        // b, a for a colour, and the first slot alone for alpha and for active (1 or 0).
        std::array<float, 4> value{};
    };
    struct Curve {
        // Relative to the controller's object; empty means that object itself.
        std::string path;
        Property property = Property::Position;
        // Holds at least one key, because ReadCurve refuses an empty list; Sample relies on that
        // when it takes the first and last key.
        std::vector<Key> keys;  // in time order
    };
    struct Event {
        float time = 0;
        std::string handler;
        std::string component;  // empty: every component that has the handler
        HandlerArg argument;
    };
    struct Clip {
        // Set by ReadClip to the time of the last key or event unless the layout gives its own
        // length, which may cut off later keys.
        float length = 0;
        std::vector<Curve> curves;
        std::vector<Event> events;  // in time order
    };

    struct State {
        std::string name;
        std::string clip;  // empty: no clip, the state lasts 0
        float speed = 1;
        // Names a float parameter that multiplies the speed at each advance, so playback can be
        // slowed, stopped or reversed while it runs.
        std::string speedParameter;
        bool loop = false;
    };
    enum class Comparison { Equals, Greater, Less };
    // Compares a parameter of the given kind with flag for a bool or with number for a float; the
    // other value is ignored.
    struct Condition {
        std::string parameter;
        Kind kind = Kind::Bool;
        Comparison comparison = Comparison::Equals;
        float number = 0;
        bool flag = true;
    };
    // A transition is taken when its trigger is set, the end is reached if onEnd asks for it, and
    // all conditions hold; parts left out do not restrict it. The order in the layer is the
    // priority.
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::string trigger;
        bool onEnd = false;
        std::vector<Condition> conditions;
    };
    struct Layer {
        std::string name;
        // Index into states, or -1 when no state has the given name; OnEnable then leaves the
        // layer without a state and Advance passes over it.
        int defaultState = -1;
        std::vector<State> states;
        std::vector<Transition> transitions;
    };

    std::vector<Layer> layers;
    std::map<std::string, Clip> clips;
    // Set by the first ValidateLater call, so that reading parameters, layers and clips queues a
    // single check between them.
    bool validationQueued = false;

    // Gives null for a name that is not in clips; callers treat that like a clip of length 0.
    const Clip* ClipOf(const State& state) const {
        auto it = clips.find(state.clip);
        return it == clips.end() ? nullptr : &it->second;
    }
};

using Def = AnimationController::Definition;

// The changing half of a controller. OnEnable rebuilds layers and targets, while parameters and
// the lines already reported carry over from one enabling to the next.
struct AnimationController::Playback {
    struct Layer {
        int state = -1;
        float time = 0;        // seconds into the state, 0 to the clip length
        int cycles = 0;        // completed loops (negative when running backwards)
        bool entered = false;  // its events at time 0 are still to fire
        bool wrapped = false;  // a looping clip passed its end in the last advance
        unsigned serial = 0;   // counts entries, so an event can tell a Play happened
    };

    // Filled straight from the layout with the starting values, which the setters then overwrite;
    // a restart does not bring them back.
    std::map<std::string, Def::Parameter> parameters;
    std::vector<Layer> layers;
    // Keyed by the address of a curve inside the Definition, so the clips must stay as they are
    // between OnEnable and the last advance. The references let Advance notice that an object has
    // gone.
    std::map<const Def::Curve*, Ref<SceneObject>> targets;
    unsigned enables = 0;            // counts restarts, so an advance can tell one happened
    std::set<std::string> reported;  // developer-log lines already written once

    Def::Parameter* Find(AnimationController& owner, const std::string& name, Def::Kind kind);
    // Silent counterpart of Find for const callers: a missing name or another kind gives null and
    // no log line.
    const Def::Parameter* Peek(const std::string& name, Def::Kind kind) const {
        auto it = parameters.find(name);
        return it != parameters.end() && it->second.kind == kind ? &it->second : nullptr;
    }
    // Logs `text` the first time only.
    void Report(AnimationController& owner, LogLevel level, const std::string& text);

    float Rate(const AnimationController& owner, const Def::State& state) const;
    bool AtEnd(const Layer& layer, const Def::State& state, float length, float rate) const;
    bool Holds(const Def::Condition& condition) const;
    int ChooseTransition(const Def::Layer& definition, const Layer& layer, float length,
                         float rate);
    static void Enter(Layer& layer, int state);
    static void MoveTime(const Def::Clip* clip, bool loop, float delta, Layer& run,
                         std::vector<const Def::Event*>& passed);
    void FireEvent(AnimationController& owner, const Def::Event& event);
    void ResolveTargets(AnimationController& owner, const Def& definition);
};

namespace {

const char* KindName(Def::Kind kind) {
    switch (kind) {
        case Def::Kind::Float:
            return "float";
        case Def::Kind::Bool:
            return "bool";
        case Def::Kind::Trigger:
            return "trigger";
    }
    return "";
}

// Starts log lines with the object's path, so that the same message from several controllers can
// be told apart.
std::string Where(AnimationController& owner) {
    return owner.sceneObject().path() + ": AnimationController: ";
}

// Times within this of each other count as equal, so that a clip of 0.5 s
// ends after exactly 15 frames of 1/30 s whatever the rounding of the sums.
constexpr float kEpsilon = float(kTimeEpsilon);

// ---- reading the layout ---------------------------------------------------

HandlerArg ArgumentOf(const json& v) {
    // The order of the tests matters: an integer also passes is_number, so it has to be caught
    // first. A 3 becomes an int, 3.5 a float; null, arrays and objects become an empty argument.
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    return std::monostate{};
}

// Reports keys outside the list but does not stop the reading, so the known keys of the same node
// still take effect.
template <std::size_t N>
void CheckKeys(const json& node, const char* const (&known)[N], const std::string& what,
               LayoutContext& ctx) {
    for (auto& item : node.items()) {
        const std::string& key = item.key();
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const char* k) { return key == k; }))
            ctx.Error(what + ": unknown key \"" + key + "\"");
    }
}

// Fails as a whole only when the node is not an object. One malformed parameter is reported and
// left out, and the others are still stored.
bool ReadParameters(const json& v, std::map<std::string, Def::Parameter>& out, LayoutContext& ctx) {
    if (!v.is_object()) return false;
    for (auto& [name, kindOf] : v.items()) {
        Def::Parameter p;
        bool ok = true;
        if (kindOf.is_string()) {
            std::string kind = kindOf.get<std::string>();
            if (kind == "trigger")
                p.kind = Def::Kind::Trigger;
            else if (kind == "bool")
                p.kind = Def::Kind::Bool;
            else
                ok = kind == "float";
        } else if (kindOf.is_object() && kindOf.size() == 1 && kindOf.contains("float")) {
            // A bare "float" starts at 0 and a bare "bool" at false; the object form gives another
            // starting value.
            ok = ReadValue(kindOf["float"], p.number, ctx);
        } else if (kindOf.is_object() && kindOf.size() == 1 && kindOf.contains("bool")) {
            p.kind = Def::Kind::Bool;
            ok = ReadValue(kindOf["bool"], p.flag, ctx);
        } else {
            ok = false;
        }
        if (!ok) {
            ctx.Error("parameter \"" + name +
                      "\": expected \"trigger\", {\"float\": NUMBER} or {\"bool\": true|false}");
            continue;
        }
        out[name] = p;
    }
    return true;
}

// {"bool": "open"} alone asks for true, since out.flag starts as true; {"bool": "open", "equals":
// false} asks for the opposite. A float condition needs one of greater, less or equals, and if
// several are given the first in that order is used.
bool ReadCondition(const json& v, Def::Condition& out, LayoutContext& ctx) {
    if (!v.is_object()) return false;
    if (v.contains("bool") && v["bool"].is_string()) {
        out.kind = Def::Kind::Bool;
        out.parameter = v["bool"].get<std::string>();
        out.comparison = Def::Comparison::Equals;
        return !v.contains("equals") || ReadValue(v["equals"], out.flag, ctx);
    }
    if (v.contains("float") && v["float"].is_string()) {
        out.kind = Def::Kind::Float;
        out.parameter = v["float"].get<std::string>();
        const std::pair<const char*, Def::Comparison> comparisons[] = {
            {"greater", Def::Comparison::Greater},
            {"less", Def::Comparison::Less},
            {"equals", Def::Comparison::Equals}};
        for (auto& [key, comparison] : comparisons)
            if (v.contains(key)) {
                out.comparison = comparison;
                return ReadValue(v[key], out.number, ctx);
            }
    }
    return false;
}

// Reads one layer; transitions that name unknown states are left out.
bool ReadLayer(const json& v, Def::Layer& layer, LayoutContext& ctx) {
    // A false return can leave the layer partly filled: Describe reports it and keeps what was
    // read so far.
    if (!v.is_object()) return false;
    static const char* const kLayerKeys[] = {"name", "default", "states", "transitions"};
    CheckKeys(v, kLayerKeys, "layer", ctx);
    if (v.contains("name") && !ReadValue(v["name"], layer.name, ctx)) return false;
    const std::string where = "layer \"" + layer.name + "\"";
    if (v.contains("states")) {
        if (!v["states"].is_object()) return false;
        static const char* const kStateKeys[] = {"clip", "speed", "speedParameter", "loop"};
        for (auto& [name, s] : v["states"].items()) {
            Def::State state;
            state.name = name;
            if (!s.is_object()) {
                ctx.Error(where + ": state \"" + name + "\" must be an object");
                continue;
            }
            CheckKeys(s, kStateKeys, where + ": state \"" + name + "\"", ctx);
            bool ok = (!s.contains("clip") || ReadValue(s["clip"], state.clip, ctx)) &&
                      (!s.contains("speed") || ReadValue(s["speed"], state.speed, ctx)) &&
                      (!s.contains("speedParameter") ||
                       ReadValue(s["speedParameter"], state.speedParameter, ctx)) &&
                      (!s.contains("loop") || ReadValue(s["loop"], state.loop, ctx));
            // The state is kept in spite of the error, so transitions that name it still resolve.
            // Reading stops at the first bad value, and the keys after it keep their defaults.
            if (!ok) ctx.Error(where + ": state \"" + name + "\": a value of the wrong kind");
            layer.states.push_back(std::move(state));
        }
    }
    // Used for the default and for both ends of a transition, so the states must all be read
    // before these; indices stay valid because no state is added afterwards.
    auto stateIndex = [&](const std::string& name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return int(i);
        return -1;
    };
    std::string defaultName;
    if (v.contains("default") && !ReadValue(v["default"], defaultName, ctx)) return false;
    layer.defaultState = stateIndex(defaultName);
    if (layer.defaultState < 0 && !layer.states.empty())
        ctx.Error(where + ": no default state \"" + defaultName + "\"");

    if (v.contains("transitions")) {
        if (!v["transitions"].is_array()) return false;
        static const char* const kTransitionKeys[] = {"from", "to", "trigger", "onEnd",
                                                      "conditions"};
        for (const json& t : v["transitions"]) {
            Def::Transition transition;
            std::string from, to;
            if (!t.is_object() || !t.contains("from") || !ReadValue(t["from"], from, ctx) ||
                !t.contains("to") || !ReadValue(t["to"], to, ctx)) {
                ctx.Error(where + ": a transition needs \"from\" and \"to\" state names");
                continue;
            }
            const std::string what = where + ": transition " + from + " -> " + to;
            CheckKeys(t, kTransitionKeys, what, ctx);
            // -1 stands both for any state and for a name that was not found, which is why the
            // check below looks at the name \"Any\" as well as at the index.
            transition.from = from == "Any" ? -1 : stateIndex(from);
            transition.to = stateIndex(to);
            if ((from != "Any" && transition.from < 0) || transition.to < 0) {
                ctx.Error(what + ": no such state");
                continue;
            }
            bool ok =
                (!t.contains("trigger") || ReadValue(t["trigger"], transition.trigger, ctx)) &&
                (!t.contains("onEnd") || ReadValue(t["onEnd"], transition.onEnd, ctx));
            if (ok && t.contains("conditions")) {
                ok = t["conditions"].is_array();
                // After a condition fails to read, the rest are not read and the whole transition
                // is dropped below. Keeping it without that condition would let it be taken too
                // easily.
                for (const json& c : ok ? t["conditions"] : json::array()) {
                    Def::Condition condition;
                    ok = ok && ReadCondition(c, condition, ctx);
                    transition.conditions.push_back(std::move(condition));
                }
            }
            if (!ok) {
                ctx.Error(what + ": a value of the wrong kind");
                continue;
            }
            layer.transitions.push_back(std::move(transition));
        }
    }
    return true;
}

bool ReadProperty(const std::string& name, Def::Property& out) {
    const std::pair<const char*, Def::Property> names[] = {
        {"position", Def::Property::Position}, {"scale", Def::Property::Scale},
        {"rotation", Def::Property::Rotation}, {"color", Def::Property::Color},
        {"alpha", Def::Property::Alpha},       {"active", Def::Property::Active}};
    for (auto& [n, p] : names)
        if (name == n) {
            out = p;
            return true;
        }
    return false;
}

// Packs a layout value into the four floats of a key; the slots left unused stay 0.
bool ReadKeyValue(const json& v, Def::Property property, std::array<float, 4>& out,
                  LayoutContext& ctx) {
    switch (property) {
        case Def::Property::Position:
        case Def::Property::Scale:
        case Def::Property::Rotation: {
            Vector3 p;
            if (!ReadValue(v, p, ctx)) return false;
            out = {p.x, p.y, p.z, 0};
            return true;
        }
        case Def::Property::Color: {
            Color c;
            if (!ReadValue(v, c, ctx)) return false;
            out = {c.r, c.g, c.b, c.a};
            return true;
        }
        case Def::Property::Alpha:
            return ReadValue(v, out[0], ctx);
        case Def::Property::Active: {
            bool on = false;
            if (!ReadValue(v, on, ctx)) return false;
            out[0] = on ? 1.0f : 0.0f;
            return true;
        }
    }
    return false;
}

// A single bad key rejects the entire curve, and ReadClip then leaves it out and goes on with the
// others.
bool ReadCurve(const json& v, Def::Curve& curve, LayoutContext& ctx) {
    std::string property;
    if (!v.is_object() || !v.contains("property") || !ReadValue(v["property"], property, ctx) ||
        !ReadProperty(property, curve.property))
        return false;
    if (v.contains("path") && !ReadValue(v["path"], curve.path, ctx)) return false;
    if (!v.contains("keys") || !v["keys"].is_array() || v["keys"].empty()) return false;
    for (const json& k : v["keys"]) {
        Def::Key key;
        if (!k.is_array() || k.size() != 2 || !ReadValue(k[0], key.time, ctx) ||
            !ReadKeyValue(k[1], curve.property, key.value, ctx))
            return false;
        curve.keys.push_back(key);
    }
    // Keys of equal time keep their written order, which allows a jump: with values 0 and 5 both
    // at 1 s, times just before 1 head for 0 and from 1 on the curve starts at 5.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Def::Key& a, const Def::Key& b) { return a.time < b.time; });
    return true;
}

bool ReadEvent(const json& v, Def::Event& event, LayoutContext& ctx) {
    if (!v.is_object() || !v.contains("time") || !ReadValue(v["time"], event.time, ctx) ||
        !v.contains("handler") || !ReadValue(v["handler"], event.handler, ctx))
        return false;
    if (v.contains("component") && !ReadValue(v["component"], event.component, ctx)) return false;
    if (v.contains("argument")) event.argument = ArgumentOf(v["argument"]);
    return true;
}

// Returns false for a node or a list of the wrong kind; a bad curve, event or length is reported
// and the rest of the clip is kept.
bool ReadClip(const std::string& name, const json& v, Def::Clip& clip, LayoutContext& ctx) {
    if (!v.is_object()) return false;
    const std::string where = "clip \"" + name + "\"";
    static const char* const kClipKeys[] = {"length", "curves", "events"};
    CheckKeys(v, kClipKeys, where, ctx);
    // Starting from 0 keeps the derived length from going negative. With curves ending at 0.4 and
    // 0.6 and an event at 0.8, the length becomes 0.8.
    float last = 0;
    if (v.contains("curves")) {
        if (!v["curves"].is_array()) return false;
        for (const json& c : v["curves"]) {
            Def::Curve curve;
            if (!ReadCurve(c, curve, ctx)) {
                ctx.Error(where +
                          ": a curve needs \"property\" (position, scale, rotation, "
                          "color, alpha or active) and \"keys\": [[TIME, VALUE], ...]");
                continue;
            }
            // The last key has the greatest time only because ReadCurve has sorted the keys.
            last = std::max(last, curve.keys.back().time);
            clip.curves.push_back(std::move(curve));
        }
    }
    if (v.contains("events")) {
        if (!v["events"].is_array()) return false;
        for (const json& e : v["events"]) {
            Def::Event event;
            if (!ReadEvent(e, event, ctx)) {
                ctx.Error(where + ": an event needs \"time\" and \"handler\"");
                continue;
            }
            last = std::max(last, event.time);
            clip.events.push_back(std::move(event));
        }
        // Stable, so that events with the same time run in the order they were written; Collect
        // needs the list sorted to deliver them in passing order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Def::Event& a, const Def::Event& b) { return a.time < b.time; });
    }
    clip.length = last;
    // A failed or negative length falls back to the derived one, so MoveTime can count on a length
    // of at least 0.
    if (v.contains("length") && (!ReadValue(v["length"], clip.length, ctx) || clip.length < 0)) {
        ctx.Error(where + ": \"length\" must be a number of seconds");
        clip.length = last;
    }
    // Only reported: the event stays in the clip.
    for (const Def::Event& event : clip.events)
        if (event.time < 0 || event.time > clip.length)
            ctx.Error(where + ": event \"" + event.handler + "\" lies outside the clip");
    return true;
}

// ---- playing --------------------------------------------------------------

std::array<float, 4> Sample(const Def::Curve& curve, float time) {
    // Gives the curve's value at a time: the end keys hold outside their range, and between two
    // keys the slots are blended linearly one by one, except for active, which does not blend.
    const auto& keys = curve.keys;
    // A step curve holds the last key at or before the time.
    if (curve.property == Def::Property::Active) time += kEpsilon;
    // These two returns also guard the search below: past them the time lies strictly between the
    // first and last key, so upper_bound finds a key that has another one before it.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Def::Key& k) { return t < k.time; });
    auto prev = next - 1;
    if (curve.property == Def::Property::Active) return prev->value;
    // The divisor is above zero, since next lies after the time and prev at or before it. Keys of
    // 10 at 0.5 s and 20 at 1.5 s give f = 0.25 and the value 12.5 at 0.75 s.
    float f = (time - prev->time) / (next->time - prev->time);
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Lerp(prev->value[i], next->value[i], f);
    return out;
}

// Writes one sampled value to the object; colour and alpha do nothing when the component they need
// is missing.
void Apply(SceneObject& target, Def::Property property, const std::array<float, 4>& v) {
    switch (property) {
        case Def::Property::Position:
            target.localPosition = {v[0], v[1], v[2]};
            break;
        case Def::Property::Scale:
            target.localScale = {v[0], v[1], v[2]};
            break;
        case Def::Property::Rotation:
            target.localEulerAngles = {v[0], v[1], v[2]};
            break;
        case Def::Property::Color:
            if (auto* graphic = target.GetComponent<Graphic>())
                graphic->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case Def::Property::Alpha:
            // A ControlGroup takes precedence; a Graphic on the same object is then left alone.
            if (auto* group = target.GetComponent<ControlGroup>()) {
                group->alpha = v[0];
            } else if (auto* graphic = target.GetComponent<Graphic>()) {
                // Reads the colour back and replaces only its alpha, so r, g and b survive. With a
                // colour curve on the same graphic, the curve applied later decides the alpha.
                Color c = graphic->color();
                c.a = v[0];
                graphic->SetColor(c);
            }
            break;
        case Def::Property::Active:
            target.SetActive(v[0] != 0);
            break;
    }
}

// The events passed going from `from` to `to` (excluded, included), in the
// order they are passed.
void Collect(const Def::Clip& clip, float from, float to, std::vector<const Def::Event*>& passed) {
    // Leaving out the start and taking in the end means that neighbouring steps share no event:
    // going 0.2 to 0.4 and then 0.4 to 0.6, an event at 0.4 belongs to the first alone. Both
    // bounds shift by the same tolerance, so rounding neither repeats nor loses it.
    if (to >= from) {
        for (const auto& e : clip.events)
            if (e.time > from + kEpsilon && e.time <= to + kEpsilon) passed.push_back(&e);
    } else {
        // Running backwards walks the list from its end, which keeps the events in the order they
        // are met.
        for (auto e = clip.events.rbegin(); e != clip.events.rend(); ++e)
            if (e->time < from - kEpsilon && e->time >= to - kEpsilon) passed.push_back(&*e);
    }
}

}  // namespace

// ---- playback -------------------------------------------------------------

// Moves a layer's time by `delta` seconds of clip time and collects the
// events passed.
void AnimationController::Playback::MoveTime(const Def::Clip* clip, bool loop, float delta,
                                             Layer& run, std::vector<const Def::Event*>& passed) {
    // Cleared before the early return, so that a paused layer does not go on reporting an old wrap
    // to AtEnd.
    run.wrapped = false;
    const float length = clip ? clip->length : 0;
    if (delta == 0 || length <= 0) return;
    if (!loop) {
        float to = std::clamp(run.time + delta, 0.0f, length);
        // Snaps to the exact ends because AtEnd compares without tolerance; a time that stopped a
        // rounding error short of the length would hold back an onEnd transition.
        if (length - to <= kEpsilon) to = length;
        if (to <= kEpsilon) to = 0;
        Collect(*clip, run.time, to, passed);
        run.time = to;
        return;
    }
    // A looping clip may pass its seam several times in one advance; the
    // guard bounds the work for absurd speeds. Passing the seam passes the
    // events at both ends.
    float remaining = std::abs(delta);
    // Each pass goes at most to the next seam. With length 1, time 0.9 and delta 0.3, the first
    // pass moves 0.1, wraps to 0 and counts a cycle, and the second ends at 0.2. Time still left
    // after 1000 passes is dropped.
    for (int guard = 0; remaining > kEpsilon && guard < 1000; ++guard) {
        if (delta > 0) {
            float step = std::min(remaining, length - run.time);
            Collect(*clip, run.time, run.time + step, passed);
            run.time += step;
            remaining -= step;
            if (length - run.time <= kEpsilon) {
                run.time = 0;
                ++run.cycles;
                run.wrapped = true;
                // Collect leaves out its start, so starting at -1 is what brings in the events at
                // time 0 after the wrap.
                Collect(*clip, -1, 0, passed);
            }
        } else {
            // A state freshly entered at time 0 has a step of 0 here and wraps to the clip's end
            // at once. From 0.1 with delta -0.3 and length 1, the time ends at 0.8 with cycles one
            // lower.
            float step = std::min(remaining, run.time);
            Collect(*clip, run.time, run.time - step, passed);
            run.time -= step;
            remaining -= step;
            if (run.time <= kEpsilon) {
                run.time = length;
                --run.cycles;
                run.wrapped = true;
                // Starts beyond the end for the same reason as the forward case: the events at the
                // clip's length are then included.
                Collect(*clip, length + 1, length, passed);
            }
        }
    }
}

void AnimationController::Playback::Report(AnimationController& owner, LogLevel level,
                                           const std::string& text) {
    // The set belongs to one controller and is not emptied on a restart, so a fault met in each
    // frame gives one line per controller.
    if (reported.insert(text).second) owner.runtime().log().Write(level, Where(owner) + text);
}

// Looks a parameter up for the setters, which do nothing on null. An unknown name or a wrong kind
// is logged as a warning.
Def::Parameter* AnimationController::Playback::Find(AnimationController& owner,
                                                    const std::string& name, Def::Kind kind) {
    auto it = parameters.find(name);
    if (it == parameters.end()) {
        Report(owner, LogLevel::Warning, "no parameter \"" + name + "\"");
        return nullptr;
    }
    if (it->second.kind != kind) {
        Report(owner, LogLevel::Warning,
               "parameter \"" + name + "\" is not a " + KindName(kind) + " parameter");
        return nullptr;
    }
    return &it->second;
}

// Multiplies the controller's speed, the state's speed and the speed parameter: 1 * 2 * -0.5 gives
// -1, normal pace backwards. A parameter that is missing or no float leaves the product unchanged.
float AnimationController::Playback::Rate(const AnimationController& owner,
                                          const Def::State& state) const {
    float rate = owner.speed * state.speed;
    if (!state.speedParameter.empty())
        if (const auto* p = Peek(state.speedParameter, Def::Kind::Float)) rate *= p->number;
    return rate;
}

// A state without a clip or of length 0 is at its end from the start. A loop counts as ended only
// right after an advance in which it wrapped; otherwise the direction decides which end of the
// clip matters, with rate 0 treated as forward.
bool AnimationController::Playback::AtEnd(const Layer& layer, const Def::State& state, float length,
                                          float rate) const {
    if (length <= 0) return true;
    if (state.loop) return layer.wrapped;
    return rate < 0 ? layer.time <= 0 : layer.time >= length;
}

bool AnimationController::Playback::Holds(const Def::Condition& c) const {
    // A missing parameter or one of another kind makes the condition false, which blocks the
    // transition instead of letting it through.
    const Def::Parameter* p = Peek(c.parameter, c.kind);
    if (!p) return false;
    if (c.kind == Def::Kind::Bool) return p->flag == c.flag;
    switch (c.comparison) {
        case Def::Comparison::Greater:
            return p->number > c.number;
        case Def::Comparison::Less:
            return p->number < c.number;
        // Exact comparison: this suits numbers that are set directly, while a computed value can
        // miss by a rounding error.
        case Def::Comparison::Equals:
            return p->number == c.number;
    }
    return false;
}

// Returns the target of the first transition that may be taken, or -1, and uses up its trigger.
// The layer must be in a state, as its index is used unchecked.
int AnimationController::Playback::ChooseTransition(const Def::Layer& definition,
                                                    const Layer& layer, float length, float rate) {
    const Def::State& state = definition.states[std::size_t(layer.state)];
    for (const Def::Transition& t : definition.transitions) {
        // An any-state transition is skipped while its target is already playing, or it would
        // restart that state at each advance for as long as its conditions hold. A transition
        // written from a state to itself does restart it.
        if (t.from >= 0 ? t.from != layer.state : t.to == layer.state) continue;
        Def::Parameter* trigger = nullptr;
        if (!t.trigger.empty()) {
            auto it = parameters.find(t.trigger);
            if (it == parameters.end() || it->second.kind != Def::Kind::Trigger || !it->second.flag)
                continue;
            trigger = &it->second;
        }
        if (t.onEnd && !AtEnd(layer, state, length, rate)) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [this](const Def::Condition& c) { return Holds(c); }))
            continue;
        // Cleared only once every other test has passed, so a trigger set too early stays pending
        // until a transition can use it. Layers are asked in order, and the first to take the
        // trigger keeps it from the later ones.
        if (trigger) trigger->flag = false;
        return t.to;
    }
    return -1;
}

// Starts at time 0 whatever the direction of play, and restarts the state if it is already
// current. No handler runs here: events at time 0 wait for the advance that sees entered.
void AnimationController::Playback::Enter(Layer& layer, int state) {
    layer.state = state;
    layer.time = 0;
    layer.cycles = 0;
    layer.entered = true;
    layer.wrapped = false;
    ++layer.serial;
}

// ---- the controller -------------------------------------------------------

AnimationController::AnimationController()
    : definition_(std::make_unique<Definition>()), playback_(std::make_unique<Playback>()) {}

// Defined here because the unique_ptr members need the complete Definition and Playback types to
// destroy them.
AnimationController::~AnimationController() = default;

// Only sets the flag; the transition follows when Advance next looks at a layer that can use it.
// Setting it twice before then counts once.
void AnimationController::SetTrigger(const std::string& name) {
    if (auto* p = playback_->Find(*this, name, Definition::Kind::Trigger)) p->flag = true;
}

void AnimationController::ResetTrigger(const std::string& name) {
    if (auto* p = playback_->Find(*this, name, Definition::Kind::Trigger)) p->flag = false;
}

void AnimationController::SetBool(const std::string& name, bool value) {
    if (auto* p = playback_->Find(*this, name, Definition::Kind::Bool)) p->flag = value;
}

// Answers false for an unknown name or one of another kind, without a log line.
bool AnimationController::GetBool(const std::string& name) const {
    const auto* p = playback_->Peek(name, Definition::Kind::Bool);
    return p && p->flag;
}

void AnimationController::SetFloat(const std::string& name, float value) {
    if (auto* p = playback_->Find(*this, name, Definition::Kind::Float)) p->number = value;
}

float AnimationController::GetFloat(const std::string& name) const {
    const auto* p = playback_->Peek(name, Definition::Kind::Float);
    return p ? p->number : 0.0f;
}

// Enters the state at once, without regard to transitions; parameters and pending triggers stay as
// they are. Its events and pose come with the next Advance.
void AnimationController::Play(const std::string& state, int layer) {
    // The running layers are created by OnEnable, so before the first enabling there is none and a
    // call ends here with an error.
    if (layer < 0 || std::size_t(layer) >= playback_->layers.size()) {
        runtime().log().Error(Where(*this) + "Play(\"" + state + "\"): no layer " +
                              std::to_string(layer));
        return;
    }
    // The current state simply goes on: its time moves again at whatever
    // speed its parameters now give.
    if (state.empty()) return;
    const auto& states = definition_->layers[std::size_t(layer)].states;
    auto it = std::find_if(states.begin(), states.end(),
                           [&](const Definition::State& s) { return s.name == state; });
    if (it == states.end()) {
        runtime().log().Error(Where(*this) + "Play: no state \"" + state + "\"");
        return;
    }
    Playback::Enter(playback_->layers[std::size_t(layer)], int(it - states.begin()));
}

std::string AnimationController::currentStateName(int layer) const {
    if (layer < 0 || std::size_t(layer) >= playback_->layers.size()) return "";
    int state = playback_->layers[std::size_t(layer)].state;
    return state < 0 ? "" : definition_->layers[std::size_t(layer)].states[std::size_t(state)].name;
}

// Whole cycles plus the fraction of the current one: two loops and 0.25 s into a 0.5 s clip give
// 2.5. Backwards the value stays continuous, as one cycle below zero at 0.8 of the clip gives
// -0.2.
float AnimationController::normalizedTime(int layer) const {
    if (layer < 0 || std::size_t(layer) >= playback_->layers.size()) return 0;
    const auto& run = playback_->layers[std::size_t(layer)];
    if (run.state < 0) return 0;
    const auto& state = definition_->layers[std::size_t(layer)].states[std::size_t(run.state)];
    const Definition::Clip* clip = definition_->ClipOf(state);
    // A state with nothing to play reads as finished, in line with AtEnd.
    if (!clip || clip->length <= 0) return 1;
    return float(run.cycles) + run.time / clip->length;
}

// Advances the layers in order by deltaTime seconds. Handlers run in between and can change this
// controller, so its state is checked again at each layer and before each event.
void AnimationController::Advance(float deltaTime) {
    const unsigned enables = playback_->enables;
    for (std::size_t i = 0; i < playback_->layers.size(); ++i) {
        if (!isActiveAndEnabled() || playback_->enables != enables) return;
        Playback::Layer& run = playback_->layers[i];
        if (run.state < 0) continue;
        const Definition::Layer& layer = definition_->layers[i];

        auto lengthOf = [&](int state) {
            const Definition::Clip* clip = definition_->ClipOf(layer.states[std::size_t(state)]);
            return clip ? clip->length : 0.0f;
        };
        // Chosen before time moves, so onEnd refers to what the previous advance reached and the
        // last pose of a clip has been applied before the state is left. At most one transition
        // per layer is taken, so a chain of empty states needs one advance for each.
        int next = playback_->ChooseTransition(
            layer, run, lengthOf(run.state),
            playback_->Rate(*this, layer.states[std::size_t(run.state)]));
        if (next >= 0) Playback::Enter(run, next);

        // Looked up after the possible Enter, so a new state already moves by the full deltaTime
        // in this advance.
        const Definition::State& state = layer.states[std::size_t(run.state)];
        const Definition::Clip* clip = definition_->ClipOf(state);
        std::vector<const Definition::Event*> passed;
        // Events at the very start have to be added by hand, since Collect leaves out its starting
        // time. They go in ahead of those that MoveTime finds, and they fire even when deltaTime
        // is 0.
        if (run.entered && clip)
            for (const auto& e : clip->events)
                if (e.time <= kEpsilon) passed.push_back(&e);
        run.entered = false;
        Playback::MoveTime(clip, state.loop, deltaTime * playback_->Rate(*this, state), run,
                           passed);

        // Posing comes before the events, so handlers find the objects at the new time. However
        // many loops were passed, only the final time is sampled.
        if (clip)
            for (const Definition::Curve& curve : clip->curves) {
                auto target = playback_->targets.find(&curve);
                if (target == playback_->targets.end()) continue;
                // The target may have been destroyed since OnEnable resolved it; its curve is then
                // skipped.
                if (SceneObject* object = target->second.get())
                    Apply(*object, curve.property, Sample(curve, run.time));
            }

        // A handler may deactivate this object, restart it or play another
        // state; what this advance collected then no longer applies.
        const unsigned serial = run.serial;
        for (const Definition::Event* event : passed) {
            // The order of these tests matters: a restart rebuilds the layer list, so enables is
            // compared before a layer is touched, and the layer is then fetched again by index.
            if (!isActiveAndEnabled() || playback_->enables != enables ||
                playback_->layers[i].serial != serial)
                return;
            playback_->FireEvent(*this, *event);
        }
    }
}

// Calls the named handler on each component of the object that has it, or only on those of the
// type the event names. A missing type or handler is logged once.
void AnimationController::Playback::FireEvent(AnimationController& owner, const Def::Event& event) {
    ComponentRegistry& registry = owner.runtime().registry();
    const ComponentType* only = nullptr;
    if (!event.component.empty() && !(only = registry.Find(event.component))) {
        Report(owner, LogLevel::Error,
               "event \"" + event.handler + "\": unknown component \"" + event.component + "\"");
        return;
    }
    // Handlers may add or remove components: walk a list of references.
    std::vector<Ref<Component>> components;
    for (auto& c : owner.sceneObject().components()) components.push_back(c->ref<Component>());
    bool handled = false;
    for (auto& ref : components) {
        Component* c = ref.get();
        // Empty when an earlier handler of this event destroyed the component.
        if (!c) continue;
        // With a named component, isInstance picks the matches and the handler comes from the
        // named type's table; otherwise the component's own registered type is used, and
        // unregistered ones are passed over.
        const ComponentType* type =
            only ? (only->isInstance(*c) ? only : nullptr) : registry.TypeOf(*c);
        if (!type) continue;
        auto handler = type->handlers.find(event.handler);
        if (handler == type->handlers.end()) continue;
        handled = true;
        handler->second(*c, event.argument);
    }
    if (!handled)
        Report(owner, LogLevel::Error,
               "event \"" + event.handler + "\": no component " +
                   (only ? "\"" + event.component + "\" " : std::string()) +
                   "with that handler on the object");
}

// Covers the curves of all clips, not just those of the current states, so that changing state
// needs no lookup by path. Running at each enabling, it picks up objects that were added or
// replaced in the meantime.
void AnimationController::Playback::ResolveTargets(AnimationController& owner,
                                                   const Def& definition) {
    targets.clear();
    for (const auto& [name, clip] : definition.clips)
        for (const Definition::Curve& curve : clip.curves) {
            SceneObject* target =
                curve.path.empty() ? &owner.sceneObject() : owner.sceneObject().Find(curve.path);
            if (target)
                targets[&curve] = target->ref();
            else
                Report(owner, LogLevel::Error,
                       "clip \"" + name + "\": no object \"" + curve.path +
                           "\" below it; its curve is skipped");
        }
}

// Each enabling is a fresh start: every layer goes to its default state at time 0.
void AnimationController::OnEnable() {
    // Needed beside serial, because the rebuilt layers count their serials from 0 again and a
    // restarted layer could show the same number as before.
    ++playback_->enables;
    playback_->layers.assign(definition_->layers.size(), {});
    for (std::size_t i = 0; i < definition_->layers.size(); ++i)
        if (int state = definition_->layers[i].defaultState; state >= 0)
            Playback::Enter(playback_->layers[i], state);
    playback_->ResolveTargets(*this, *definition_);
    runtime().animation().Add(this);
}

// Leaves the layers as they were, so currentStateName still answers while disabled; the next
// OnEnable discards them.
void AnimationController::OnDisable() {
    runtime().animation().Remove(this);
}

// Checks the names by which layers, clips and parameters refer to each other. That has to wait,
// because any of the three may be read first. Problems are reported, and nothing is removed.
void AnimationController::ValidateLater(LayoutContext& ctx) {
    if (definition_->validationQueued) return;
    definition_->validationQueued = true;
    // Copied because the context moves on to other objects and keys before the check runs; putting
    // them back makes the errors point to this controller. The check also keeps this and ctx, so
    // both must still exist by then.
    std::string objectPath = ctx.objectPath, key = ctx.key;
    ctx.Defer([this, &ctx, objectPath, key] {
        ctx.objectPath = objectPath;
        ctx.key = key;
        auto check = [&](const std::string& name, Definition::Kind kind, const std::string& use) {
            auto it = playback_->parameters.find(name);
            if (it == playback_->parameters.end())
                ctx.Error(use + ": no parameter \"" + name + "\"");
            else if (it->second.kind != kind)
                ctx.Error(use + ": \"" + name + "\" is not a " + KindName(kind) + " parameter");
        };
        for (const Definition::Layer& layer : definition_->layers) {
            for (const Definition::State& state : layer.states) {
                const std::string use = "state \"" + state.name + "\"";
                if (!state.clip.empty() && !definition_->ClipOf(state))
                    ctx.Error(use + ": no clip \"" + state.clip + "\"");
                if (!state.speedParameter.empty())
                    check(state.speedParameter, Definition::Kind::Float, use);
            }
            for (const Definition::Transition& t : layer.transitions) {
                // The index can be used unchecked, because ReadLayer drops transitions whose
                // target state it does not find.
                const std::string use =
                    "transition to \"" + layer.states[std::size_t(t.to)].name + "\"";
                if (!t.trigger.empty()) check(t.trigger, Definition::Kind::Trigger, use);
                for (const Definition::Condition& c : t.conditions) check(c.parameter, c.kind, use);
            }
        }
    });
}

void AnimationController::Describe(TypeBuilder<AnimationController>& t) {
    t.Field("speed", &AnimationController::speed)
        .Custom("parameters",
                [](AnimationController& c, const json& v, LayoutContext& ctx) {
                    c.ValidateLater(ctx);
                    return ReadParameters(v, c.playback_->parameters, ctx);
                })
        .Custom("layers",
                [](AnimationController& c, const json& v, LayoutContext& ctx) {
                    c.ValidateLater(ctx);
                    if (!v.is_array()) return false;
                    // A second list replaces the first, while clips and parameters are added by
                    // name to those already there.
                    c.definition_->layers.clear();
                    for (const json& node : v) {
                        Definition::Layer layer;
                        layer.name = "Layer " + std::to_string(c.definition_->layers.size());
                        // A layer that fails to read is still added, so the layers after it keep
                        // the indices that Play and the other calls expect.
                        if (!ReadLayer(node, layer, ctx)) ctx.Error("a layer of the wrong kind");
                        c.definition_->layers.push_back(std::move(layer));
                    }
                    return true;
                })
        .Custom("clips",
                [](AnimationController& c, const json& v, LayoutContext& ctx) {
                    c.ValidateLater(ctx);
                    if (!v.is_object()) return false;
                    for (auto& [name, node] : v.items()) {
                        Definition::Clip clip;
                        if (!ReadClip(name, node, clip, ctx))
                            ctx.Error("clip \"" + name + "\" must be an object");
                        c.definition_->clips[name] = std::move(clip);
                    }
                    return true;
                })
        .Handler("SetTrigger", &AnimationController::SetTrigger)
        .Handler("ResetTrigger", &AnimationController::ResetTrigger);
}

// ---- the system -----------------------------------------------------------

void AnimationSystem::Add(AnimationController* controller) {
    // Removing first keeps a controller from being listed, and so advanced, twice; adding it again
    // moves it to the end of the order.
    Remove(controller);
    controllers_.push_back(controller->ref<AnimationController>());
}

// Also clears out references whose controller no longer exists.
void AnimationSystem::Remove(AnimationController* controller) {
    std::erase_if(controllers_, [controller](const Ref<AnimationController>& r) {
        return !r || r.get() == controller;
    });
}

void AnimationSystem::Step(float deltaTime) {
    // Advancing may add and remove controllers: walk a copy, and skip those
    // that are no longer in the list.
    const std::vector<Ref<AnimationController>> snapshot = controllers_;
    // A controller added during the step is not in the copy and waits for the next one; one that
    // was destroyed or removed before its turn is skipped.
    for (const auto& ref : snapshot) {
        AnimationController* controller = ref.get();
        if (!controller) continue;
        bool listed = std::any_of(controllers_.begin(), controllers_.end(),
                                  [controller](const auto& r) { return r.get() == controller; });
        if (listed && controller->isActiveAndEnabled()) controller->Advance(deltaTime);
    }
}

}  // namespace rt
