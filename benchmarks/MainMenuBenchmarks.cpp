// Benchmarks of the main menu scene on the headless backend.
//   build/benchmarks/animals_benchmarks

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchmarkOptions.h"
#include "app/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"

namespace {

std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir;
}

struct MainMenu {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::HeadlessHost> host;
    MainMenu() {
        RegisterComponents(registry);
        const rt::RuntimeOptions options = BenchmarkOptions("animals-bench-settings");
        host = std::make_unique<rt::HeadlessHost>(options, registry);
        host->runtime().Boot("MainMenu");
        host->RunFrames(2);
    }
};

// One frame of the main menu: input, starts, updates, routines, triggers, animation.
void BM_MainMenuFrame(benchmark::State& state) {
    MainMenu app;
    for (auto _ : state) app.host->RunFrames(1);
}
BENCHMARK(BM_MainMenuFrame);

// Building the main menu from its (cached) layout, with every component's creation call.
void BM_MainMenuSceneLoad(benchmark::State& state) {
    MainMenu app;
    auto& runtime = app.host->runtime();
    for (auto _ : state) {
        runtime.scenes().LoadSceneNow("MainMenu");
        benchmark::DoNotOptimize(runtime.tree().roots().size());
    }
}
BENCHMARK(BM_MainMenuSceneLoad);

// A whole process: start, load the main menu, run its first frame, exit.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    auto dir = TempDir("animals-bench-process");
    auto script = dir / "first-frame.script";
    std::ofstream(script) << "start\nframes 1\n";
    std::string command = std::string(ANIMALS_EXE) + " --headless --script " + script.string() +
                          " --content " ANIMALS_CONTENT " --settings " +
                          (dir / "settings").string() + " >/dev/null 2>&1";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
}
BENCHMARK(BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
