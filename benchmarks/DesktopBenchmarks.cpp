// Benchmarks of the desktop window at 1280x800, each beside a minimal window
// that only clears and swaps, measured in the same window between the
// measured runs: the counter `x_minimal` is how many minimal frames (or how
// many times the minimal window's CPU) the measured thing costs, a ratio that
// holds better than milliseconds on a busy machine.
//
//   opening the window to the first drawn frame
//   a drawn main-menu frame, and the same frame's logic
//   a drawn animal-screen frame after 3000 frames of slide show, and its logic
//   the idle main menu's and games menu's CPU (process CPU seconds per
//   second of the paced loop)
//   a cold and a warm switch to the smallest and the largest category
//   a drawn puzzle frame while a part is dragged over the others
//
// They need a display; under CI (-noreset: the server stays up between windows):
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/benchmarks/animals_desktop_benchmarks

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchmarkOptions.h"
#include "PuzzleDrag.h"
#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/Scenes.h"
#include "platform/Screen.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/Renderer.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// An app in a window with `scene` booted (none: an empty tree), `category`
// chosen as the main menu would before it. Every frame is drawn and shown,
// even one that looks like the last. Paced: with the audio device and the
// display's refresh, as the app runs.
struct Window {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::DesktopHost> host;
    std::string error;
    explicit Window(const char* scene, Category category = Category::None, bool paced = false) {
        RegisterComponents(registry);
        const rt::RuntimeOptions options = BenchmarkOptions("animals-bench-desktop");
        rt::DesktopOptions desktop;
        desktop.scripted = !paced;
        host = rt::DesktopHost::Open(options, registry, desktop, error);
        if (!host) return;
        host->skipUnchanged = false;
        Utility::AnimalCategorySelectedMainMenu = category;
        if (scene) host->runtime().Boot(scene);
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Waits until the GL has done all it was given: a software renderer goes on
// drawing a frame after the swap returns.
void Finish() {
    static const auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    if (finish) finish();
}

// One frame of the minimal window in `host`'s window: cleared and swapped,
// nothing drawn. Its length in seconds, until the GL is done with it.
double MinimalFrame(rt::DesktopHost& host) {
    const auto start = std::chrono::steady_clock::now();
    rt::Renderer& renderer = host.renderer();
    const rt::Vector2 pixels = host.drawableSize();
    renderer.Begin(pixels, rt::Viewport::Fit(host.runtime().screen().size(), pixels));
    renderer.End();
    SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
    Finish();
    return Seconds(start);
}

// Runs `step` once an iteration, timed by the wall clock until the GL is
// done with it, after an untimed `prepare`, and then a minimal frame in the
// window `window` gives; `x_minimal` is the steps' time over the minimal
// frames'.
void Measure(benchmark::State& state, const std::function<void()>& prepare,
             const std::function<void()>& step, const std::function<rt::DesktopHost*()>& window) {
    double total = 0, minimal = 0;
    for (auto _ : state) {
        prepare();
        Finish();
        const auto start = std::chrono::steady_clock::now();
        step();
        Finish();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
        if (rt::DesktopHost* host = window()) minimal += MinimalFrame(*host);
    }
    if (minimal > 0) state.counters["x_minimal"] = total / minimal;
}

void Nothing() {}

// The minimal window itself.
void BM_MinimalWindowFrame(benchmark::State& state) {
    Window app(nullptr);
    if (!app.host) return state.SkipWithError(app.error.c_str());
    app.host->RunFrames(3);
    Finish();
    for (auto _ : state) state.SetIterationTime(MinimalFrame(*app.host));
}
BENCHMARK(BM_MinimalWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening the window, loading the main menu, running and showing its first frame.
void BM_DesktopOpenToFirstFrame(benchmark::State& state) {
    std::unique_ptr<Window> app;
    Measure(
        state, [&] { app.reset(); },
        [&] {
            app = std::make_unique<Window>("MainMenu");
            if (app->host) app->host->RunFrames(1);
        },
        [&] { return app->host.get(); });
    if (!app->host) state.SkipWithError(app->error.c_str());
}
BENCHMARK(BM_DesktopOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drawing and showing one frame of the main menu, without its logic; and the logic alone.
struct MainMenu : Window {
    MainMenu() : Window("MainMenu") {
        // Past the first frames, so every picture is uploaded already.
        if (host) host->RunFrames(3);
    }
};

void BM_DesktopDrawMainMenu(benchmark::State& state) {
    MainMenu app;
    if (!app.host) return state.SkipWithError(app.error.c_str());
    Measure(
        state, Nothing, [&] { app.host->Present(); }, [&] { return app.host.get(); });
}
BENCHMARK(BM_DesktopDrawMainMenu)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DesktopMainMenuLogic(benchmark::State& state) {
    MainMenu app;
    if (!app.host) return state.SkipWithError(app.error.c_str());
    Measure(
        state, Nothing, [&] { app.host->runtime().RunFrame(kFrame); },
        [&] { return app.host.get(); });
}
BENCHMARK(BM_DesktopMainMenuLogic)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The categories with the fewest and the most animals in the content's catalogue.
std::vector<Category> SmallestAndLargestCategory() {
    Category fewest = Category::None, most = Category::None;
    std::size_t low = 0, high = 0;
    for (int i = 1; i <= 7; ++i) {
        const auto category = Category(i);
        std::size_t count = 0;
        std::error_code error;
        for (auto it = std::filesystem::directory_iterator(std::filesystem::path(ANIMALS_CONTENT) /
                                                               "Images/Animals/Cartoons/Catalog" /
                                                               CategoryName(category),
                                                           error);
             !error && it != std::filesystem::directory_iterator(); ++it)
            ++count;
        if (fewest == Category::None || count < low) fewest = category, low = count;
        if (most == Category::None || count > high) most = category, high = count;
    }
    return {fewest, most};
}

// The animal screen of the largest category after 3000 frames of its slide
// show (which starts by itself; the frames' logic, then a few drawn ones):
// one drawn frame, and one frame's logic.
struct SlideShow : Window {
    const Category category = SmallestAndLargestCategory()[1];
    SlideShow() : Window("Animals", SmallestAndLargestCategory()[1]) {
        if (!host) return;
        for (int i = 0; i < 3000; ++i) host->runtime().RunFrame(kFrame);
        host->RunFrames(3);
    }
};

void BM_AnimalScreenFrameAfterSlideShow(benchmark::State& state) {
    SlideShow show;
    if (!show.host) return state.SkipWithError(show.error.c_str());
    state.SetLabel(CategoryName(show.category));
    Measure(
        state, Nothing, [&] { show.host->Present(); }, [&] { return show.host.get(); });
}
BENCHMARK(BM_AnimalScreenFrameAfterSlideShow)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_AnimalScreenLogicAfterSlideShow(benchmark::State& state) {
    SlideShow show;
    if (!show.host) return state.SkipWithError(show.error.c_str());
    state.SetLabel(CategoryName(show.category));
    Measure(
        state, Nothing, [&] { show.host->runtime().RunFrame(kFrame); },
        [&] { return show.host.get(); });
}
BENCHMARK(BM_AnimalScreenLogicAfterSlideShow)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The share of a core the process takes while `run` runs.
double Cores(const std::function<void()>& run, double& wall) {
    const double cpu = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    run();
    wall = Seconds(start);
    return (ProcessCpuSeconds() - cpu) / wall;
}

// A screen left alone in the paced real-time loop, as the app runs it (a
// frame that looks like the last is not drawn): process CPU seconds per
// second (all threads, the software renderer's too), taken in turns with the
// minimal window clearing and swapping 30 times a second in the same window
// (`x_minimal`). The main menu always moves (its sun turns); the games menu
// comes to rest.
void BM_IdleCores(benchmark::State& state, const char* scene) {
    Window app(scene, Category::None, true);
    if (!app.host) return state.SkipWithError(app.error.c_str());
    rt::DesktopHost& host = *app.host;
    host.skipUnchanged = true;
    host.Run(3);  // past loading, the first uploads and the games menu's fade
    constexpr double kTurn = 2;
    auto minimal = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; Seconds(start) < kTurn; ++frame) {
            MinimalFrame(host);
            const double wait = frame * kFrame - Seconds(start);
            if (wait > 0) SDL_Delay(Uint32(wait * 1000));
        }
    };
    double appCpu = 0, appWall = 0, minimalCpu = 0, minimalWall = 0;
    for (auto _ : state)
        for (int turn = 0; turn < 2; ++turn) {
            double wall = 0;
            appCpu += Cores([&] { host.Run(kTurn); }, wall) * wall;
            appWall += wall;
            minimalCpu += Cores(minimal, wall) * wall;
            minimalWall += wall;
        }
    const double cores = appCpu / appWall, reference = minimalCpu / minimalWall;
    state.counters["cores"] = cores;
    state.counters["minimal_cores"] = reference;
    if (reference > 0) state.counters["x_minimal"] = cores / reference;
}
BENCHMARK_CAPTURE(BM_IdleCores, MainMenu, "MainMenu")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_IdleCores, GamesMenu, "GamesMainMenu")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// From the main menu to a category's animal screen: the frame that switches
// and the new screen's first frame, both drawn. Cold: the first switch of a
// new app; warm: the same switch again after going home.
void Switch(rt::DesktopHost& host, Category category) {
    Utility::AnimalCategorySelectedMainMenu = category;
    host.runtime().scenes().LoadScene("Animals");
    host.RunFrames(2);
}

void GoHome(rt::DesktopHost& host) {
    host.runtime().scenes().LoadScene("MainMenu");
    host.RunFrames(3);
}

void BM_SwitchToCategory(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const Category category = SmallestAndLargestCategory()[std::size_t(state.range(1))];
    state.SetLabel(std::string(warm ? "warm " : "cold ") + CategoryName(category));
    std::unique_ptr<MainMenu> app;
    auto open = [&] {
        app.reset();
        app = std::make_unique<MainMenu>();
    };
    if (warm) {
        open();
        if (app->host) Switch(*app->host, category);
    }
    Measure(
        state,
        [&] {
            if (!warm)
                open();
            else if (app->host)
                GoHome(*app->host);
        },
        [&] {
            if (app->host) Switch(*app->host, category);
        },
        [&] { return app->host.get(); });
    if (!app->host) state.SkipWithError(app->error.c_str());
}
BENCHMARK(BM_SwitchToCategory)
    ->ArgNames({"warm", "largest"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// One frame of the puzzle at 1280x800, logic and drawing, while a part is
// dragged over the others.
void BM_DesktopPuzzleFrameWhileDragging(benchmark::State& state) {
    MainMenu app;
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
