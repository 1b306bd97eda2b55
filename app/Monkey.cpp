/*
 * Drives the app headless with random input drawn from one seeded generator and reports what
 * happened. Each event first checks whether the app must be started again, then does one input
 * action, then runs some frames. Frames are run one at a time, bracketed by calls to a watchdog
 * whose own thread can end the process while the main thread is stuck. A text naming the current
 * action is kept up to date along the way, so that an exception report or the watchdog can say
 * what was going on. Scene visits and errors are read from the host's trace, which goes away with
 * its host, so they are gathered before each restart and at the end.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/EventSystem.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Selectable.h"

namespace {

using Clock = std::chrono::steady_clock;
using rt::SceneObject;
using rt::Vector2;

// Watches the frames from a thread of its own: a frame that runs past the
// limit is reported with what the run was doing, and the process ends, as
// the frame itself may never return.
class Watchdog {
  public:
    explicit Watchdog(double limitSeconds)
        : limit_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(limitSeconds))),
          thread_([this] { Watch(); }) {}
    ~Watchdog() {
        {
            // Set under the mutex, so Watch cannot test the flag, miss the notification and then
            // go to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // The text is copied under the lock because Watch prints it from the other thread while the
    // frame may still be running.
    void FrameBegins(const std::string& doing) {
        std::lock_guard<std::mutex> lock(mutex_);
        doing_ = doing;
        frameStart_ = Clock::now();
        inFrame_ = true;
    }
    void FrameEnds() {
        std::lock_guard<std::mutex> lock(mutex_);
        inFrame_ = false;
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            // The wait gives up the mutex, so frames can begin and end meanwhile. An overrun is
            // noticed at the next wake, about 100 ms after the limit at the latest. An early wake
            // does no harm, as the conditions are tested again.
            wake_.wait_for(lock, std::chrono::milliseconds(100));
            if (inFrame_ && Clock::now() - frameStart_ > limit_) {
                std::fprintf(stderr, "monkey: a frame has run for more than %g s, %s\n",
                             std::chrono::duration<double>(limit_).count(), doing_.c_str());
                std::fflush(stderr);
                // Ends the process without running destructors or exit handlers, which could block
                // on the stuck main thread. No summary is printed, and status 3 differs from the 0
                // and 1 that Run returns.
                std::_Exit(3);
            }
        }
    }

    const Clock::duration limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool inFrame_ = false;
    Clock::time_point frameStart_;
    std::string doing_;
    std::thread thread_;  // last: it starts once the rest is ready
};

// Whether `object` takes a touch now: active, not under a group that takes
// no input, with an enabled handler that is not a control turned off.
bool Interactive(const SceneObject& object) {
    if (!object.activeInHierarchy() || !rt::TakesInput(object)) return false;
    for (const auto& c : object.components()) {
        if (!c->isActiveAndEnabled()) continue;
        rt::Component* component = c.get();
        // A control turned off only rules itself out: another enabled handler on the same object
        // still makes it interactive.
        if (auto* control = dynamic_cast<rt::SelectableControl*>(component);
            control && !control->IsInteractable())
            continue;
        if (dynamic_cast<rt::PointerDownHandler*>(component) ||
            dynamic_cast<rt::PointerUpHandler*>(component) ||
            dynamic_cast<rt::PointerClickHandler*>(component) ||
            dynamic_cast<rt::DragHandler*>(component))
            return true;
    }
    return false;
}

// The part of `a` inside `b`, or nothing.
std::optional<rt::Rect> Overlap(const rt::Rect& a, const rt::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    // Strict comparisons: rectangles that only share an edge, or have no width or height, give
    // nothing.
    if (!(x1 > x0 && y1 > y0)) return std::nullopt;
    return rt::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The counters and tables live here and not in the host, so they add up over all the starts of a
// run.
class Monkey {
  public:
    Monkey(const MonkeyOptions& options, rt::ComponentRegistry& registry, std::ostream& out)
        : options_(options),
          registry_(registry),
          out_(out),
          random_(options.seed),
          watchdog_(options.frameLimitSeconds) {}

    int Run() {
        try {
            Boot();
            for (event_ = 1; event_ <= options_.events; ++event_) {
                // Tested before the periodic restart, so an event for which both are due starts
                // the app once. The event then acts on the fresh app.
                if (host_->runtime().quitRequested()) {
                    ++quits_;
                    Boot();
                } else if (event_ % kMonkeyRestartEvents == 0) {
                    Boot();
                }
                Act();
                // About one event in ten gets a long stretch of 10 to 45 frames, the others 1 to
                // 4.
                Frames(Chance(10) ? Between(10, 45) : Between(1, 4));
            }
            Collect();
        } catch (const std::exception& e) {
            Collect();
            out_ << "monkey: an exception in event " << event_ << " (" << doing_
                 << "): " << e.what() << "\n";
            Summary();
            return 1;
        }
        Summary();
        return 0;
    }

  private:
    void Boot() {
        if (host_) {
            // Must come before the reset: the unread trace events belong to the old host.
            Collect();
            host_->runtime().Shutdown();
            host_.reset();
        }
        rt::RuntimeOptions runtime;
        runtime.contentRoot = options_.contentRoot;
        runtime.settingsDirectory = options_.settingsDirectory;
        // Each start has its own seed, yet a repeatable one: a run with seed 7 starts the app with
        // 7, then 8, then 9.
        runtime.seed = options_.seed + std::uint32_t(boots_);
        runtime.echoLog = options_.echoLog;
        host_ = std::make_unique<rt::HeadlessHost>(runtime, registry_);
        // Each start is on one of the screens the app is made for.
        const Vector2 shapes[] = {{1920, 1080}, {1080, 1920}, {1536, 2048}, {2048, 1536}};
        host_->device().SetScreenSize(shapes[Between(0, 3)]);
        // The new host has a new trace, so reading begins again at its first event.
        traceSeen_ = 0;
        ++boots_;
        doing_ = "starting the app";
        host_->runtime().Boot();
    }

    // Both ends are included, and low must not be above high. All choices draw from the one
    // generator, so an added, removed or reordered draw changes the rest of the run for a given
    // seed.
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    float Uniform(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random_);
    }

    rt::Rect Screen() { return host_->runtime().tree().screenRect(); }
    Vector2 PointIn(const rt::Rect& r) {
        // Braces evaluate from left to right, so x is drawn before y. As arguments of a plain
        // function call the order would be open, and a seed could give different runs.
        return {Uniform(r.x, r.x + r.width), Uniform(r.y, r.y + r.height)};
    }

    // A point on an interactive object, or anywhere on the screen.
    Vector2 Target(bool onObject) {
        const rt::Rect screen = Screen();
        if (onObject) {
            std::vector<std::pair<SceneObject*, rt::Rect>> targets;
            host_->runtime().tree().VisitObjects([&](SceneObject& object) {
                if (!Interactive(object)) return;
                // Only the part on the screen is kept, so the point picked can't lie outside it on
                // an object that is partly off.
                if (auto visible = Overlap(object.ScreenRect(), screen))
                    targets.emplace_back(&object, *visible);
            });
            if (!targets.empty()) {
                const auto& [object, rect] =
                    targets[std::size_t(Between(0, int(targets.size()) - 1))];
                doing_ = Scene() + ": on " + object->path();
                return PointIn(rect);
            }
        }
        doing_ = Scene() + ": on the screen";
        return PointIn(screen);
    }

    std::string Scene() { return "scene \"" + host_->runtime().scenes().activeSceneName() + "\""; }

    // One event.
    void Act() {
        rt::HeadlessHost& host = *host_;
        // A finger is still down from an earlier event that pressed without releasing. Lifting it
        // takes up this whole event, so no second press is made on top of it.
        if (host.pressed()) {
            // A finger that is down moves first, or lifts at once.
            doing_ = Scene() + ": lifting a held finger";
            if (Chance(50)) {
                host.MoveTo(PointIn(Screen()));
                Frames(Between(1, 10));
            }
            host.Release();
            return;
        }
        // Shares in percent: taps 45, of which 35 aim at an object and 10 anywhere, drags 15,
        // holds 10, presses left down 10, the back key 8, waiting 11, scene switches 1.
        const int roll = Between(1, 100);
        if (roll <= 45) {  // a tap
            const Vector2 at = Target(roll <= 35);
            doing_ = "tapping " + doing_;
            host.Press(at);
            // Lets a frame run with the finger down, so press and release do not fall before the
            // same frame.
            Frames(1);
            host.Release();
        } else if (roll <= 60) {  // a drag
            const Vector2 from = Target(true);
            doing_ = "dragging " + doing_;
            const Vector2 by{Uniform(-600, 600), Uniform(-600, 600)};
            const int steps = Between(2, 20);
            host.Press(from);
            for (int i = 1; i <= steps; ++i) {
                Frames(1);
                // Even steps from the start point: with 4 steps and by.x = 400 the finger is at
                // +100, +200, +300 and +400. The last step lands on the full offset, which may be
                // off the screen.
                host.MoveTo(from + by * (float(i) / float(steps)));
            }
            Frames(1);
            host.Release();
        } else if (roll <= 70) {  // a hold
            doing_ = "holding " + doing_;
            host.Press(Target(true));
            Frames(Between(10, 60));
            host.Release();
        } else if (roll <= 80) {  // a press left down
            host.Press(Target(true));
            doing_ = "pressing " + doing_;
        } else if (roll <= 88) {
            doing_ = Scene() + ": the back key";
            host.PressBack();
        } else if (roll <= 99) {
            doing_ = Scene() + ": waiting";
            Frames(Between(15, 90));
        } else {
            const rt::SceneManager& scenes = host.runtime().scenes();
            const int count = scenes.sceneCountInBuildSettings();
            // With an empty list the range below would be 0 to -1, which the distribution does not
            // allow.
            if (count == 0) return;
            const std::string name = rt::SceneManager::SceneNameFromPath(
                scenes.GetScenePathByBuildIndex(Between(0, count - 1)));
            doing_ = Scene() + ": switching to \"" + name + "\"";
            ++jumps_;
            host.runtime().scenes().LoadScene(name);
        }
    }

    void Frames(int count) {
        // The quit request is tested before each frame, so none runs after it; Run starts the app
        // again at the next event.
        for (int i = 0; i < count && !host_->runtime().quitRequested(); ++i) {
            const std::string doing = "in event " + std::to_string(event_) + " of seed " +
                                      std::to_string(options_.seed) + " (" + doing_ + ")";
            const Clock::time_point start = Clock::now();
            watchdog_.FrameBegins(doing);
            host_->RunFrames(1);
            watchdog_.FrameEnds();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (seconds > slowest_) {
                slowest_ = seconds;
                // Read after the frame, so this is the scene active at its end.
                slowestScene_ = host_->runtime().scenes().activeSceneName();
            }
            ++frames_;
        }
    }

    // Takes in the scenes entered and the errors logged since the last look.
    void Collect() {
        const auto& events = host_->runtime().trace().events();
        // traceSeen_ keeps its place between calls, so no event is counted twice.
        for (; traceSeen_ < events.size(); ++traceSeen_) {
            const rt::TraceEvent& e = events[traceSeen_];
            auto text = [&e](const char* key) {
                auto it = e.data.find(key);
                // A missing key or a value that is not a string reads as empty text.
                return it != e.data.end() && it->is_string() ? it->get<std::string>() : "";
            };
            if (e.kind == "scene") {
                const std::string name = text("name");
                // Must be tested before the increment, which creates the entry. The map sorts by
                // name; the vector keeps the order of first visits.
                if (!sceneVisits_.count(name)) sceneOrder_.push_back(name);
                ++sceneVisits_[name];
            } else if (e.kind == "log" && text("level") == "error") {
                const std::string line = text("text");
                if (!errors_.count(line)) errorOrder_.push_back(line);
                ++errors_[line];
            }
        }
    }

    void Summary() {
        // A run that finishes leaves event_ one past the end: 1001 after 1000 events, which the
        // minimum brings back to 1000. After an exception it is the number of the failing event,
        // which is counted too.
        out_ << "monkey: seed " << options_.seed << ", " << std::min(event_, options_.events)
             << " events in " << frames_ << " frames, " << quits_ << " restarts after a quit, "
             << jumps_ << " switches at random\n";
        out_ << "scenes reached:";
        for (const std::string& name : sceneOrder_)
            out_ << " " << name << " " << sceneVisits_[name];
        out_ << "\n";
        long errors = 0;
        for (const auto& [line, count] : errors_) errors += count;
        out_ << "log errors: " << errors;
        if (errors > 0) out_ << " (" << errors_.size() << " different)";
        out_ << "\n";
        // Up to ten different messages are shown, in the order they first appeared, each with its
        // count.
        const std::size_t shown = std::min<std::size_t>(errorOrder_.size(), 10);
        for (std::size_t i = 0; i < shown; ++i)
            out_ << "  " << errors_[errorOrder_[i]] << " x " << errorOrder_[i] << "\n";
        if (shown < errorOrder_.size()) out_ << "  and " << errorOrder_.size() - shown << " more\n";
        char slowest[64];
        std::snprintf(slowest, sizeof slowest, "%.1f ms", slowest_ * 1000);
        out_ << "slowest frame: " << slowest << " (scene \"" << slowestScene_ << "\")\n";
    }

    // A reference, like the registry and the stream: the caller's objects must outlive the run.
    const MonkeyOptions& options_;
    rt::ComponentRegistry& registry_;
    std::ostream& out_;
    std::mt19937 random_;
    Watchdog watchdog_;
    // Empty until the first Boot, and replaced at each restart, so references into the runtime
    // must not be kept across one.
    std::unique_ptr<rt::HeadlessHost> host_;
    long event_ = 0, frames_ = 0;
    int boots_ = 0, quits_ = 0, jumps_ = 0;
    std::string doing_;
    std::size_t traceSeen_ = 0;
    std::map<std::string, long> sceneVisits_, errors_;
    std::vector<std::string> sceneOrder_, errorOrder_;
    double slowest_ = 0;
    std::string slowestScene_;
};

}  // namespace

int RunMonkey(const MonkeyOptions& options, rt::ComponentRegistry& registry, std::ostream& out) {
    // The temporary is destroyed before the return completes, which also joins the watchdog's
    // thread.
    return Monkey(options, registry, out).Run();
}
