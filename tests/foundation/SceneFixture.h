#pragma once
// Scene layouts for tests that switch scenes: each test writes its scenes
// into the temporary content root and boots the first one.

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/TestRuntime.h"

// Writes Scenes/<name>.json for every entry and a build list of them, in
// name order.
inline void WriteScenes(TestRuntime& app, const std::map<std::string, nlohmann::json>& scenes) {
    nlohmann::json build = {{"scenes", nlohmann::json::array()}};
    for (const auto& [name, objects] : scenes) {
        app.WriteContent("Scenes/" + name + ".json", nlohmann::json{{"objects", objects}}.dump());
        build["scenes"].push_back("Scenes/" + name + ".json");
    }
    app.WriteContent("Scenes/Build.json", build.dump());
}
