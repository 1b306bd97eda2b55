#pragma once
// The fixture of the interface control tests: a headless app with a
// full-screen "Canvas" root (1920 x 1080) to build controls in, a recorder
// component that layouts bind control events to, and touch gestures.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "support/TestRuntime.h"

// Records every call that a bound control event makes.
class Recorder : public rt::Component {
  public:
    int clicks = 0;
    std::vector<float> values;
    std::vector<int> indices;
    void Clicked() { ++clicks; }
    void Value(float value) { values.push_back(value); }
    void Index(int index) { indices.push_back(index); }

    static void Describe(rt::TypeBuilder<Recorder>& t) {
        t.Handler("Clicked", &Recorder::Clicked)
            .Handler("Value", &Recorder::Value)
            .Handler("Index", &Recorder::Index);
    }
};

class UiFixture : public testing::Test {
  protected:
    UiFixture() { app.runtime().registry().Register<Recorder>("Recorder"); }

    // Builds the objects of `children` (a JSON list) under the canvas and
    // runs one frame, so that they have started.
    void Build(const std::string& children) {
        app.BuildLayout(R"({"objects": [{"name": "Canvas",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Recorder"}], "children": )" +
                        children + "}]}");
        app.RunFrames(1);
    }
    // A JSON list of `items`. (Built by appending: GCC 12 at -O3 warns
    // falsely of overlapping copies in "[" + std::string{...}.)
    static std::string List(std::initializer_list<std::string> items) {
        std::string out = "[";
        for (const std::string& item : items) {
            if (out.size() > 1) out += ",";
            out += item;
        }
        return out += "]";
    }
    // A binding of an event to the recorder's `handler`.
    static std::string Bind(const std::string& handler) {
        return R"([{"target": "Canvas", "component": "Recorder", "handler": ")" + handler + "\"}]";
    }

    rt::SceneObject& Object(const std::string& path) {
        rt::SceneObject* object = app.Find(path);
        if (!object) ADD_FAILURE() << "no object " << path;
        return *object;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) ADD_FAILURE() << "no such component on " << path;
        return *component;
    }
    Recorder& recorder() { return Get<Recorder>("Canvas"); }

    void Tap(rt::Vector2 at) {
        app.host().Press(at);
        app.RunFrames(1);
        app.host().Release();
        app.RunFrames(1);
    }
    // Presses at `from`, moves to `to` in `steps` equal steps, one a frame,
    // and releases there.
    void Drag(rt::Vector2 from, rt::Vector2 to, int steps) {
        app.host().Press(from);
        app.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            app.host().MoveTo(from + (to - from) * (float(i) / float(steps)));
            app.RunFrames(1);
        }
        app.host().Release();
        app.RunFrames(1);
    }

    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const rt::LogLine& line : app.runtime().log().lines())
            if (line.level == rt::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    TestRuntime app;
};
