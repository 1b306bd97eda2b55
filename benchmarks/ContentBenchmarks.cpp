// What the Animals screen costs with the content pack: the time to build it
// for a category, and the pictures it holds decoded once it has opened
// (width x height x 4 bytes each, in MB).
//   build/benchmarks/animals_content_benchmarks
// ANIMALS_BENCH_CONTENT names another content root to measure.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "BenchmarkOptions.h"
#include "app/ComponentRegistry.h"
#include "foundation/Category.h"
#include "foundation/Utility.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Image.h"

namespace {

// The bytes of every distinct picture an Image of the tree shows, inactive ones included.
double PictureBytes(const rt::SceneTree& tree) {
    std::set<const rt::Picture*> pictures;
    for (const rt::Image* image : tree.FindObjectsOfType<rt::Image>(true))
        if (image->picture()) pictures.insert(image->picture().get());
    double bytes = 0;
    for (const rt::Picture* picture : pictures) bytes += 4.0 * picture->width * picture->height;
    return bytes;
}

void BM_AnimalsScreen(benchmark::State& state) {
    const auto category = Category(state.range(0));
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    rt::RuntimeOptions options = BenchmarkOptions("animals-bench-content");
    if (const char* root = std::getenv("ANIMALS_BENCH_CONTENT")) options.contentRoot = root;
    rt::HeadlessHost host(options, registry);
    rt::Runtime& runtime = host.runtime();
    Utility::AnimalCategorySelectedMainMenu = category;
    runtime.Boot("Animals");
    host.RunFrames(2);
    state.counters["pictureMB"] = PictureBytes(runtime.tree()) / 1e6;
    for (auto _ : state) {
        Utility::AnimalCategorySelectedMainMenu = category;
        runtime.scenes().LoadSceneNow("Animals");
        // The components start in the next frame: the catalogue and panels are made there.
        host.RunFrames(1);
        benchmark::DoNotOptimize(runtime.tree().roots().size());
    }
    state.SetLabel(CategoryName(category));
}
BENCHMARK(BM_AnimalsScreen)
    ->DenseRange(int(Category::PetHouse), int(Category::Insects))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
