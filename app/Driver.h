#pragma once
// The headless driver: runs a script of taps, drags, holds and waits against
// the real scenes and checks what was shown and heard.
//
// One command a line, "#" starts a comment, double quotes group an argument
// with spaces. See README.md for the command list. The app runs headless,
// or in the host the options' factory opens (a desktop window, a browser
// page), drawn, with the same fixed frames. Run() returns 0 when
// every `expect` held and 1 otherwise; failures are printed with their line
// and what was found.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Runtime.h"

namespace rt {
class ComponentRegistry;
class Host;
class SceneObject;
class SceneTree;
}  // namespace rt

struct DriverOptions {
    std::filesystem::path contentRoot;
    std::filesystem::path settingsDirectory;
    std::string tracePath;
    // Print what the app shows and plays as it happens.
    bool narrate = false;
    // Echo developer-log lines to standard error.
    bool echoLog = true;
    // Where to write the last frame as a PNG once the script is done (needs a drawing host).
    std::filesystem::path finalScreenshot;
    // The screen in pixels: headless 1920x1080, a window 1280x800 unless given.
    std::optional<rt::Vector2> screenSize;
    // Opens the drawing host `start` runs the app in; null (the default) runs
    // it headless. The factory returns null, with the reason in `error`, when
    // it cannot open one.
    using HostFactory = std::function<std::unique_ptr<rt::Host>(
        const rt::RuntimeOptions&, rt::ComponentRegistry&, std::string& error)>;
    HostFactory openHost;
};

// One line of a script, split into words and checked: the command is known,
// it has as many arguments as it takes, and each number it takes is a
// number in its range (a wait of at most an hour, a whole frame count...).
struct ScriptLine {
    int number = 0;  // in the script, from 1
    std::string text;
    // Empty for a blank line or a comment.
    std::vector<std::string> words;
    // The words read as numbers, where the command takes a number (else 0).
    std::vector<double> values;
    // What is wrong with the line; empty when it can run.
    std::string error;
};
ScriptLine ParseScriptLine(const std::string& text, int number);

class ScriptDriver {
  public:
    ScriptDriver(DriverOptions options, rt::ComponentRegistry& registry, std::ostream& out);
    ~ScriptDriver();

    // Runs the script text; `name` is used in messages.
    int Run(const std::string& script, const std::string& name);
    int RunFile(const std::filesystem::path& file);

    // The running app (after `start`), for tests.
    rt::Host* host() { return host_.get(); }

  private:
    using Line = ScriptLine;
    bool Execute(const Line& line);
    bool Expect(const Line& line);
    bool Start(const Line& line);
    rt::SceneObject* Object(const Line& line, const std::string& path);
    bool Fail(const Line& line, const std::string& found);
    bool NeedStarted(const Line& line);
    void Narrate(std::size_t fromEvent);
    void Dump(rt::SceneObject& object);
    void Gesture(rt::SceneObject& object, rt::Vector2 offset, double seconds);

    DriverOptions options_;
    rt::ComponentRegistry& registry_;
    std::ostream& out_;
    std::unique_ptr<rt::Host> host_;
    // Settings given before start.
    std::vector<std::pair<std::string, std::string>> texts_;
    std::vector<std::pair<std::string, float>> floats_;
    std::uint32_t seed_ = 1;
    double dt_ = 1.0 / 30.0;
    double loadTime_ = 0.1;
    std::size_t markEvent_ = 0;
    std::size_t narrated_ = 0;
    int failures_ = 0;
    std::string scriptName_;
};

// Reads a screen size written "WxH" (whole pixels, 1 to 16384 each).
std::optional<rt::Vector2> ParseScreenSize(const std::string& text);

// The object a script PATH names: names and slash paths as the scene tree
// finds them, where a segment "#N" stands for the N-th child (from 0, in
// sibling order) of the object before it, or the N-th root at the start.
rt::SceneObject* FindScriptObject(const rt::SceneTree& tree, const std::string& path);

// Splits a script line into words; double quotes group words, "#" at the
// start of a word outside quotes starts a comment.
std::vector<std::string> SplitScriptLine(const std::string& line);
