// Memory over a walk through every screen: boots the app on the real
// content, opens every category in both animal screens (cartoons and
// photographs) from the main menu, then every other scene of the build, and
// prints after each scene the peak resident size (getrusage), the resident
// size now, what the asset store holds and, in the window, the textures the
// renderer keeps. Headless, or drawn in the desktop window with --window.
//   build/benchmarks/animals_scene_memory [--window] [CONTENT]
//   xvfb-run -a -s "-screen 0 1280x800x24" build/benchmarks/animals_scene_memory --window

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchmarkOptions.h"
#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/Scenes.h"
#include "platform/Workers.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/DesktopHost.h"

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    rt::RuntimeOptions options = BenchmarkOptions("animals-bench-memory");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            window = true;
        else
            options.contentRoot = argv[i];
    }
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    std::unique_ptr<rt::Host> owned;
    rt::DesktopHost* desktop = nullptr;
    if (window) {
        std::string error;
        rt::DesktopOptions scripted;
        scripted.scripted = true;
        auto opened = rt::DesktopHost::Open(options, registry, scripted, error);
        if (!opened) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return 1;
        }
        desktop = opened.get();
        owned = std::move(opened);
    } else {
        owned = std::make_unique<rt::HeadlessHost>(options, registry);
    }
    rt::Host& host = *owned;
    rt::Runtime& runtime = host.runtime();
    runtime.Boot("MainMenu");

    std::printf("%-34s %9s %9s %9s %7s %9s\n", "scene", "peak MB", "now MB", "held MB", "assets",
                "textures");
    auto visit = [&](const std::string& scene, const std::string& label) {
        runtime.scenes().LoadScene(scene);
        host.RunFor(2.0);
        runtime.workers().WaitIdle();  // what the switch freed is gone
        std::printf("%-34s %9.1f %9.1f %9.1f %7zu %9zu\n", label.c_str(), PeakMegabytes(),
                    ResidentMegabytes(),
                    double(runtime.resources().heldBytes()) / (1024.0 * 1024.0),
                    runtime.resources().heldCount(), desktop ? desktop->textureCount() : 0);
        std::fflush(stdout);
    };
    visit("MainMenu", "MainMenu");
    for (const char* screen : {"Animals", "AnimalsPhotograph"}) {
        for (int c = int(Category::PetHouse); c <= int(Category::Insects); ++c) {
            Utility::AnimalCategorySelectedMainMenu = Category(c);
            visit(screen, std::string(screen) + " " + CategoryName(Category(c)));
            visit("MainMenu", "MainMenu");
        }
    }
    rt::SceneManager& scenes = runtime.scenes();
    for (int i = 0; i < scenes.sceneCountInBuildSettings(); ++i) {
        const std::string name =
            rt::SceneManager::SceneNameFromPath(scenes.GetScenePathByBuildIndex(i));
        if (name == "MainMenu" || name == "Animals" || name == "AnimalsPhotograph") continue;
        visit(name, name);
    }
    visit("MainMenu", "MainMenu");
    runtime.Shutdown();
    return 0;
}
