// Benchmarks of the desktop window at 1280x800, each beside a minimal window
// that only clears and swaps: the counter `x_minimal` is how many of its
// frames (or how many times its CPU) the measured thing costs, a ratio that
// holds better than milliseconds on a busy machine.
//
//   opening the window to the first drawn frame
//   a drawn main-menu frame, and the same frame's logic
//   a drawn animal-screen frame after 3000 frames of slide show, and its logic
//   the idle main menu's and games menu's CPU (process CPU seconds per
//   second of the paced loop)
//   a cold and a warm switch to the smallest and the largest category
//
// They need a display; under CI (-noreset: the server stays up between windows):
//   xvfb-run -a -s "-screen 0 1280x800x24 -noreset" build/benchmarks/animals_desktop_benchmarks

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/Scenes.h"
#include "platform/sdl/DesktopHost.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// An app in a window: `scene` booted (none: an empty tree, the minimal
// window), `category` chosen as the main menu would before it. Every frame
// is drawn and shown, even one that looks like the last.
struct Window {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::DesktopHost> host;
    std::string error;
    explicit Window(const char* scene, bool paced = false, Category category = Category::None) {
        RegisterComponents(registry);
        rt::RuntimeOptions options;
        options.contentRoot = ANIMALS_CONTENT;
        options.settingsDirectory =
            std::filesystem::temp_directory_path() / "animals-bench-desktop";
        options.echoLog = false;
        rt::DesktopOptions desktop;
        // Unpaced: no audio device, no waiting for the display's refresh.
        desktop.scripted = !paced;
        host = rt::DesktopHost::Open(options, registry, desktop, error);
        if (!host) return;
        host->skipUnchanged = false;
        Utility::AnimalCategorySelectedMainMenu = category;
        if (scene) host->runtime().Boot(scene);
        // Past the first frames, so every picture is uploaded already.
        if (!paced) host->RunFrames(3);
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

// The minimal window's drawn frame, in seconds (measured once; 0 without a display).
double MinimalFrame() {
    static const double seconds = [] {
        Window window(nullptr);
        if (!window.host) return 0.0;
        constexpr int kFrames = 300;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) window.host->Present();
        return Seconds(start) / kFrames;
    }();
    return seconds;
}

// The share of a core `host` takes over `seconds` of its paced real-time loop.
double Cores(rt::DesktopHost& host, double seconds) {
    const double cpu = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    host.Run(seconds);
    return (ProcessCpuSeconds() - cpu) / Seconds(start);
}

constexpr double kIdleSeconds = 4;

double MinimalIdleCores() {
    static const double cores = [] {
        Window window(nullptr, true);
        return window.host ? Cores(*window.host, kIdleSeconds) : 0.0;
    }();
    return cores;
}

// Runs `step` once an iteration, timed by the wall clock, after an untimed
// `prepare`; `x_minimal` is its time over the minimal window's frame.
void Measure(benchmark::State& state, const std::function<void()>& prepare,
             const std::function<void()>& step) {
    const double reference = MinimalFrame();
    double total = 0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = Seconds(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    if (reference > 0 && state.iterations() > 0)
        state.counters["x_minimal"] = total / double(state.iterations()) / reference;
}

void Nothing() {}

// The minimal window itself: clearing and swapping.
void BM_MinimalWindowFrame(benchmark::State& state) {
    Window app(nullptr);
    if (!app.host) return state.SkipWithError(app.error.c_str());
    Measure(state, Nothing, [&] { app.host->Present(); });
}
BENCHMARK(BM_MinimalWindowFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opening the window, loading the main menu, running and showing its first frame.
void BM_DesktopOpenToFirstFrame(benchmark::State& state) {
    MinimalFrame();
    std::string error;
    Measure(state, Nothing, [&] {
        Window app("MainMenu", true);
        if (app.host) app.host->RunFrames(1);
        error = app.error;
    });
    if (!error.empty()) state.SkipWithError(error.c_str());
}
BENCHMARK(BM_DesktopOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Drawing and showing one frame of the main menu, without its logic; and the logic alone.
void BM_DesktopDrawMainMenu(benchmark::State& state) {
    MinimalFrame();
    Window app("MainMenu");
    if (!app.host) return state.SkipWithError(app.error.c_str());
    Measure(state, Nothing, [&] { app.host->Present(); });
}
BENCHMARK(BM_DesktopDrawMainMenu)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DesktopMainMenuLogic(benchmark::State& state) {
    MinimalFrame();
    Window app("MainMenu");
    if (!app.host) return state.SkipWithError(app.error.c_str());
    Measure(state, Nothing, [&] { app.host->runtime().RunFrame(kFrame); });
}
BENCHMARK(BM_DesktopMainMenuLogic)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The animal screen of the largest category after 3000 frames of its slide
// show (which starts by itself; the frames' logic, then a few drawn ones):
// one drawn frame, and one frame's logic.
struct SlideShow {
    Window window;
    explicit SlideShow(Category category) : window("Animals", false, category) {
        if (!window.host) return;
        for (int i = 0; i < 3000; ++i) window.host->runtime().RunFrame(kFrame);
        window.host->RunFrames(3);
    }
};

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

Category Largest() {
    return SmallestAndLargestCategory()[1];
}

void BM_AnimalScreenFrameAfterSlideShow(benchmark::State& state) {
    MinimalFrame();
    SlideShow show(Largest());
    if (!show.window.host) return state.SkipWithError(show.window.error.c_str());
    state.SetLabel(CategoryName(Largest()));
    Measure(state, Nothing, [&] { show.window.host->Present(); });
}
BENCHMARK(BM_AnimalScreenFrameAfterSlideShow)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_AnimalScreenLogicAfterSlideShow(benchmark::State& state) {
    MinimalFrame();
    SlideShow show(Largest());
    if (!show.window.host) return state.SkipWithError(show.window.error.c_str());
    state.SetLabel(CategoryName(Largest()));
    Measure(state, Nothing, [&] { show.window.host->runtime().RunFrame(kFrame); });
}
BENCHMARK(BM_AnimalScreenLogicAfterSlideShow)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// A screen left alone in the paced real-time loop, as the app runs it (a
// frame that looks like the last is not drawn): process CPU seconds per
// second (all threads, the software renderer's too), beside the minimal
// window clearing and swapping in the same loop (`x_minimal`). The main menu
// always moves (its sun turns); the games menu comes to rest.
void BM_IdleCores(benchmark::State& state, const char* scene) {
    const double reference = MinimalIdleCores();
    Window app(scene, true);
    if (!app.host) return state.SkipWithError(app.error.c_str());
    app.host->skipUnchanged = true;
    app.host->Run(3);  // past loading, the first uploads and the games menu's fade
    double cores = 0;
    for (auto _ : state) cores = Cores(*app.host, kIdleSeconds);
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
    MinimalFrame();
    const bool warm = state.range(0) != 0;
    const Category category = SmallestAndLargestCategory()[std::size_t(state.range(1))];
    state.SetLabel(std::string(warm ? "warm " : "cold ") + CategoryName(category));
    std::unique_ptr<Window> app;
    auto open = [&] {
        app.reset();
        app = std::make_unique<Window>("MainMenu");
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
        });
    if (!app->host) state.SkipWithError(app->error.c_str());
}
BENCHMARK(BM_SwitchToCategory)
    ->ArgNames({"warm", "largest"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
