// Benchmarks of the games on the headless backend.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchmarkOptions.h"
#include "PuzzleDrag.h"
#include "app/ComponentRegistry.h"
#include "games/FindAnimal/AnimalFindGame.h"
#include "games/StageCounter.h"
#include "platform/Layout.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"

namespace {

// A whole find game of ten stages, each answered right once its animal has
// been spoken, through the winner show back to the games menu; reported as
// simulated seconds per second of wall time.
void BM_FindGameTenStages(benchmark::State& state) {
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    rt::HeadlessHost host(BenchmarkOptions("animals-bench-games"), registry);
    rt::Runtime& runtime = host.runtime();
    double simulated = 0;
    for (auto _ : state) {
        StageCounter::StageIndex = 1;
        StageCounter::IsReplay = false;
        AnimalFindGame::AnimalHistoryAsked.clear();
        const double start = runtime.time().time();
        runtime.Boot("AnimalFindGame");
        host.RunFrames(1);
        for (int stage = 1; stage <= 10; ++stage) {
            auto* game = runtime.tree().FindObjectOfType<AnimalFindGame>();
            rt::SceneObject* right =
                game ? runtime.tree().Find("ChooseAnimal/" + game->stage.rightAnimalName())
                     : nullptr;
            if (!right) {
                state.SkipWithError("no right answer on screen");
                return;
            }
            host.RunFor(1);
            host.Press(right->ScreenRect().center());
            host.RunFrames(1);
            host.Release();
            host.RunFrames(1);
            host.RunFor(stage < 10 ? 2.1 : 9.1);
        }
        if (runtime.scenes().activeSceneName() != "GamesMainMenu") {
            state.SkipWithError("the game did not end in the games menu");
            return;
        }
        simulated += runtime.time().time() - start;
    }
    state.counters["simulated_seconds"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindGameTenStages)->Unit(benchmark::kMillisecond);

// One frame of the puzzle while a part is dragged over the others.
void BM_PuzzleFrameWhileDragging(benchmark::State& state) {
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    rt::HeadlessHost host(BenchmarkOptions("animals-bench-games"), registry);
    PuzzleDrag drag;
    if (!drag.Start(host)) return state.SkipWithError("no puzzle part to drag");
    for (auto _ : state) drag.Step();
    if (!drag.Dragging()) state.SkipWithError("the drag ended");
    drag.End();
}
BENCHMARK(BM_PuzzleFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
