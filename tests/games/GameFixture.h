#pragma once
// The games on their real scenes: the menu fixture's gestures plus drags,
// what the trace heard and logged, and the process-wide game state reset
// around each test.

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "games/AnimalBenefit/BenefitOption.h"
#include "games/FeedAnimal/AnimalFeedGame.h"
#include "games/FeedAnimal/Food.h"
#include "games/FindAnimal/AnimalFindGame.h"
#include "games/Puzzle/PuzzlePart.h"
#include "games/StageCounter.h"
#include "menus/MenuFixture.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneTree.h"
#include "platform/Trace.h"
#include "platform/Workers.h"
#include "platform/ui/Graphic.h"

inline void ResetGames() {
    StageCounter::StageIndex = 1;
    StageCounter::IsReplay = false;
    AnimalFindGame::AnimalHistoryAsked.clear();
    AnimalFeedGame::AnimalChosen.clear();
    Food::isDraggable = false;
    BenefitOption::isDraggable = false;
    PuzzlePart::isDraggable = false;
    PuzzlePart::interval = 0;
}

// Copies a picture of the project's content (a path without extension) into
// the content of `app`, at `to`.
inline void CopyPicture(TestRuntime& app, const std::string& from, const std::string& to) {
    std::ifstream in(ProjectContent() / (from + ".png"), std::ios::binary);
    app.WriteContent(to + ".png", std::string(std::istreambuf_iterator<char>(in), {}));
}

// Keeps every worker thread busy until Release (or the end of the scope), so
// that pictures asked for in the window stay on their way meanwhile.
class HeldWorkers {
  public:
    explicit HeldWorkers(rt::Workers& workers) : workers_(workers) {
        for (unsigned i = 0; i < workers.threadCount(); ++i)
            workers.Post([released = released_] { released.wait(); });
    }
    ~HeldWorkers() { Release(); }
    // Lets them go and waits until what was posted meanwhile has run.
    void Release() {
        if (!held_) return;
        held_ = false;
        go_.set_value();
        workers_.WaitIdle();
    }

  private:
    rt::Workers& workers_;
    std::promise<void> go_;
    std::shared_future<void> released_ = go_.get_future().share();
    bool held_ = true;
};

class GameFixture : public MenuFixture {
  protected:
    void SetUp() override { ResetGames(); }
    void TearDown() override { ResetGames(); }

    // The trace position now; the helpers below look at what came after one.
    std::size_t Mark() { return runtime().trace().events().size(); }
    // The clips started since `mark`, in order ("Winner1", ...): those started
    // `how` ("once", "set"; any when empty) on the object at path `source`
    // (any when empty).
    std::vector<std::string> Sounds(std::size_t mark, const std::string& how = "",
                                    const std::string& source = "") {
        std::vector<std::string> clips;
        const auto& events = runtime().trace().events();
        for (std::size_t i = mark; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == "sound-start" && (how.empty() || e.data["how"] == how) &&
                (source.empty() || e.data["source"] == source))
                clips.push_back(e.data["clip"].get<std::string>());
        }
        return clips;
    }
    int Count(std::size_t mark, const std::string& kind) {
        int n = 0;
        const auto& events = runtime().trace().events();
        for (std::size_t i = mark; i < events.size(); ++i) n += events[i].kind == kind;
        return n;
    }
    // Where the object at `path` is on the screen.
    rt::Vector2 At(const std::string& path) { return Get(path).position().xy(); }
    float Alpha(const std::string& path) {
        return Get(path).GetComponent<rt::Graphic>()->color().a;
    }
    // Presses `path`, moves to `to` over `frames` frames and lets go.
    void Drag(const std::string& path, rt::Vector2 to, int frames = 10) {
        const rt::Vector2 from = Get(path).ScreenRect().center();
        app.host().Press(from);
        app.RunFrames(1);
        for (int i = 1; i <= frames; ++i) {
            app.host().MoveTo(from + (to - from) * (float(i) / float(frames)));
            app.RunFrames(1);
        }
        app.host().Release();
        app.RunFrames(1);
    }
    void Drop(const std::string& path, const std::string& target) {
        Drag(path, Get(target).ScreenRect().center());
    }
    template <class T>
    T& Component() {
        T* found = runtime().tree().FindObjectOfType<T>(true);
        if (!found) throw std::runtime_error("no such component in the scene");
        return *found;
    }
};
