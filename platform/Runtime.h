#pragma once
// The runtime: owns every platform facility and runs frames.
//
// One frame (RunFrame), in this order:
//   1. clock      the frame time is taken (fixed when headless) and the
//                 mixer and pending asynchronous loads move on by it
//   2. input      pointer and key events of this frame are dispatched; the
//                 settings store paces its writes while a control is dragged
//   3. starts     components that have not started yet get Start
//   4. updates    every active, enabled component gets Update, in tree order
//   5. routines   waiting routines whose wait is over are resumed
//   6. triggers   trigger areas report enter and leave
//   7. animation  animation controllers advance and fire their events
//   8. destroy    objects and components destroyed this frame are removed
//   9. switch     a requested scene switch replaces the scene; the new
//                 scene is laid out and its components start at once (so it
//                 is first drawn and heard started) and the assets only the
//                 old scene used are let go
//  10. layout     the screen's layout step (Screen.h): orientation blocks and
//                 arrangements follow the screen; it also runs after the
//                 clock, so that input meets a screen that just turned laid
//                 out for its new shape
//  11. commit     sounds started this frame are heard from now on, with the
//                 volume and mute they ended the frame with

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/FrameClock.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Trace.h"

namespace rt {

class AnimationSystem;
class ComponentRegistry;
class RoutineScheduler;
class DeviceServices;
class EventSystem;
class Input;
class LayoutLoader;
class Mixer;
class ResourceStore;
class SceneManager;
class SceneTree;
class Screen;
class SettingsStore;
class ShareService;
class TriggerWorld;
class Workers;

struct RuntimeOptions {
    std::filesystem::path contentRoot = "content";
    std::filesystem::path settingsDirectory;  // empty: the default directory
    double asyncLoadSeconds = 0.1;            // how long an asynchronous scene load takes
    // An asynchronous load's progress follows the work done and it switches
    // when the work is done (the app in its window), instead of taking
    // exactly asyncLoadSeconds (tests, scripts).
    bool asyncLoadByWork = false;
    std::uint32_t seed = 1;
    bool echoLog = true;
    // The trace and the log keep what they record, for the script driver and
    // tests; off (the app in its window) they only pass it on, so that a long
    // session does not grow them without end.
    bool keepRecords = true;
    // Sounds advance with the frame clock (headless) instead of being pulled
    // by an audio device.
    bool audioFollowsClock = true;
    // The screen of a headless run, in pixels (the desktop's is its window).
    Vector2 screenSize{1920, 1080};
    // The share of the content that has arrived, 0 to 1, where it comes
    // after the start (a browser fetches all but the first screen's files in
    // the background); scene switches wait for all of it. Null: all is here.
    std::function<float()> contentArrived;
};

// What a backend supplies: the device and share services.
struct Backend {
    DeviceServices& device;
    ShareService& share;
};

class Runtime {
  public:
    Runtime(RuntimeOptions options, Backend backend, ComponentRegistry& registry);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Loads `scene` (the build's first scene when empty) at once.
    void Boot(const std::string& scene = "");
    // Runs one frame that lasted `deltaSeconds` (unscaled).
    void RunFrame(double deltaSeconds);
    // Whether the app asked to quit; Shutdown then tells every component.
    bool quitRequested() const;
    void Shutdown();

    const RuntimeOptions& options() const { return options_; }
    FrameClock& time() { return clock_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    Random& random() { return random_; }
    ComponentRegistry& registry() { return registry_; }
    SceneTree& tree() { return *tree_; }
    Screen& screen() { return *screen_; }
    LayoutLoader& loader() { return *loader_; }
    SceneManager& scenes() { return *scenes_; }
    ResourceStore& resources() { return *resources_; }
    SettingsStore& settings() { return *settings_; }
    Mixer& mixer() { return *mixer_; }
    Input& input() { return *input_; }
    EventSystem& events() { return *events_; }
    TriggerWorld& triggers() { return *triggers_; }
    AnimationSystem& animation() { return *animation_; }
    RoutineScheduler& routines() { return *routines_; }
    Workers& workers() { return *workers_; }
    DeviceServices& device() { return backend_.device; }
    ShareService& share() { return backend_.share; }

  private:
    RuntimeOptions options_;
    Backend backend_;
    ComponentRegistry& registry_;
    FrameClock clock_;
    Log log_;
    Trace trace_{clock_};
    Random random_;
    std::unique_ptr<ResourceStore> resources_;
    // After the store, before the scenes: the workers end after the scenes
    // have cancelled their loads, and before the store they fill.
    std::unique_ptr<Workers> workers_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<SceneTree> tree_;
    std::unique_ptr<LayoutLoader> loader_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TriggerWorld> triggers_;
    std::unique_ptr<AnimationSystem> animation_;
};

}  // namespace rt
