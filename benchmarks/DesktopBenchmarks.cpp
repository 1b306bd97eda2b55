// Benchmarks of the desktop window: opening it to the first drawn frame, and
// one frame of the main menu at 1280x800 drawn, beside the same frame's logic,
// and a frame of the puzzle while a part is dragged.
// They need a display; under CI:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/benchmarks/animals_desktop_benchmarks

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PuzzleDrag.h"
#include "app/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/sdl/DesktopHost.h"

namespace {

std::unique_ptr<rt::DesktopHost> OpenMainMenu(rt::ComponentRegistry& registry, std::string& error) {
    rt::RuntimeOptions options;
    options.contentRoot = ANIMALS_CONTENT;
    options.settingsDirectory = std::filesystem::temp_directory_path() / "animals-bench-desktop";
    options.echoLog = false;
    rt::DesktopOptions desktop;
    desktop.scripted = true;  // no audio device, no waiting for the display's refresh
    auto host = rt::DesktopHost::Open(options, registry, desktop, error);
    if (host) host->runtime().Boot("MainMenu");
    return host;
}

// Opening the window, loading the main menu, running and showing its first frame.
void BM_DesktopOpenToFirstFrame(benchmark::State& state) {
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    for (auto _ : state) {
        std::string error;
        auto host = OpenMainMenu(registry, error);
        if (!host) {
            state.SkipWithError(error.c_str());
            break;
        }
        host->RunFrames(1);
    }
}
BENCHMARK(BM_DesktopOpenToFirstFrame)->Unit(benchmark::kMillisecond);

struct DrawnMainMenu {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::DesktopHost> host;
    std::string error;
    DrawnMainMenu() {
        RegisterComponents(registry);
        host = OpenMainMenu(registry, error);
        // Past the first frames, so every picture is uploaded already.
        if (host) host->RunFrames(3);
    }
};

// Drawing and showing one frame of the main menu, without its logic.
void BM_DesktopDrawMainMenu(benchmark::State& state) {
    DrawnMainMenu app;
    if (!app.host) return state.SkipWithError(app.error.c_str());
    for (auto _ : state) app.host->Present();
}
BENCHMARK(BM_DesktopDrawMainMenu)->Unit(benchmark::kMicrosecond);

// The logic of one main-menu frame in the same window, without drawing.
void BM_DesktopMainMenuLogic(benchmark::State& state) {
    DrawnMainMenu app;
    if (!app.host) return state.SkipWithError(app.error.c_str());
    for (auto _ : state) app.host->runtime().RunFrame(1.0 / 30.0);
}
BENCHMARK(BM_DesktopMainMenuLogic)->Unit(benchmark::kMicrosecond);

// One frame of the puzzle at 1280x800, logic and drawing, while a part is
// dragged over the others.
void BM_DesktopPuzzleFrameWhileDragging(benchmark::State& state) {
    DrawnMainMenu app;
    if (!app.host) return state.SkipWithError(app.error.c_str());
    PuzzleDrag drag;
    if (!drag.Start(*app.host)) return state.SkipWithError("no puzzle part to drag");
    for (auto _ : state) drag.Step();
    if (!drag.Dragging()) state.SkipWithError("the drag ended");
    drag.End();
}
BENCHMARK(BM_DesktopPuzzleFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
