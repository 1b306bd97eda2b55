#pragma once
// The app on the project's real scenes, with the gestures the menu tests use.

#include <gtest/gtest.h>

#include <string>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Settings.h"
#include "support/TestRuntime.h"

class MenuFixture : public ::testing::Test {
  protected:
    TestRuntime app{ProjectContent()};

    rt::Runtime& runtime() { return app.runtime(); }
    std::string scene() { return runtime().scenes().activeSceneName(); }

    // Loads `name` and runs its first frame, in which its components start.
    void Open(const std::string& name) {
        runtime().Boot(name);
        app.RunFrames(1);
    }
    void Store(const std::string& key, const std::string& value) {
        runtime().settings().SetString(key, value);
    }
    std::string Stored(const std::string& key) { return runtime().settings().GetString(key, "?"); }

    // An object that must exist (the test stops when it does not).
    rt::SceneObject& Get(const std::string& path) {
        rt::SceneObject* object = app.Find(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    bool Active(const std::string& path) { return Get(path).activeInHierarchy(); }

    void Press(const std::string& path) {
        app.host().Press(Get(path).ScreenRect().center());
        app.RunFrames(1);
    }
    void Release() {
        app.host().Release();
        app.RunFrames(1);
    }
    // A press and release at the centre of `path`, one frame each.
    void Tap(const std::string& path) {
        Press(path);
        Release();
    }
    void Back() {
        app.host().PressBack();
        app.RunFrames(1);
    }
};
