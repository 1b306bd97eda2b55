// The longest frame while a scene loads through the loading overlay: boots
// the main menu on the real content, opens the cartoon screen "Animals" for
// each category as the category buttons do, and times every frame (wall
// clock, frames paced at 30 a second) from the request until a second after
// the switch. Loads follow their work, as in the app's window. It runs in
// the desktop window (drawn, textures uploaded) when there is a display,
// and headless otherwise or with --headless.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/benchmarks/animals_loading_frames
//   build/benchmarks/animals_loading_frames --headless

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BenchmarkOptions.h"
#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/SceneLoading.h"
#include "foundation/Utility.h"
#include "platform/Layout.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/DesktopHost.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    for (int i = 1; i < argc; ++i) headless = headless || std::strcmp(argv[i], "--headless") == 0;

    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    rt::RuntimeOptions options = BenchmarkOptions("animals-bench-loading");
    options.asyncLoadByWork = true;
    std::unique_ptr<rt::Host> host;
    if (!headless) {
        std::string error;
        rt::DesktopOptions desktop;
        desktop.scripted = true;  // no waiting for the display's refresh, no audio device
        host = rt::DesktopHost::Open(options, registry, desktop, error);
        if (!host) std::fprintf(stderr, "no window (%s); headless\n", error.c_str());
    }
    if (!host) host = std::make_unique<rt::HeadlessHost>(options, registry);
    rt::Runtime& runtime = host->runtime();
    runtime.Boot("MainMenu");
    host->RunFrames(30);

    std::printf("%-16s %8s %10s %12s %10s\n", "category", "frames", "load ms", "longest ms",
                "switch ms");
    double worst = 0;
    for (int c = int(Category::PetHouse); c <= int(Category::Insects); ++c) {
        Utility::AnimalCategorySelectedMainMenu = Category(c);
        auto* loading = runtime.tree().FindObjectOfType<SceneLoading>(true);
        if (!loading) {
            std::fprintf(stderr, "no loading overlay in the main menu\n");
            return 1;
        }
        loading->LoadWithProgressBar("Animals");
        const auto begin = Clock::now();
        double longest = 0, switchFrame = 0, loaded = 0;
        int frames = 0, after = -1;
        // Frames paced at 30 a second as in the app, until a second after the
        // switch, or ten seconds at most; a frame's time is its own work.
        while (after < 30 && frames < 300) {
            const auto start = Clock::now();
            host->RunFrames(1);
            const double ms = Milliseconds(Clock::now() - start);
            std::this_thread::sleep_until(start + std::chrono::microseconds(33333));
            longest = std::max(longest, ms);
            ++frames;
            if (after >= 0) {
                ++after;
            } else if (runtime.scenes().activeSceneName() == "Animals") {
                after = 0;
                switchFrame = ms;
                loaded = Milliseconds(Clock::now() - begin);
            }
        }
        worst = std::max(worst, longest);
        std::printf("%-16s %8d %10.1f %12.1f %10.1f\n", CategoryName(Category(c)).c_str(), frames,
                    loaded, longest, switchFrame);
        std::fflush(stdout);
        runtime.scenes().LoadScene("MainMenu");
        host->RunFrames(30);
    }
    std::printf("longest frame while \"Animals\" loads: %.1f ms (%s)\n", worst,
                dynamic_cast<rt::HeadlessHost*>(host.get()) ? "headless" : "window");
    runtime.Shutdown();
    return 0;
}
