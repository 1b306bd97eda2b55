// Benchmarks of the drawing board and the video player.
//
// A stroke frame: the pointer moves a few pixels, the canvas stamps the
// segment into its board and the desktop renderer uploads what changed, in
// a small window that shows only the board (so drawing the screen costs
// little beside the upload). Against it, the same frame done by copying the
// whole board out, stamping the copy, copying it back and uploading the
// whole board; BM_StrokeAgainstWholeBoard reports how many times cheaper
// the stroke frame is ("ratio"). These need a display; under CI:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/benchmarks/animals_drawing_benchmarks
//
// The video: decoding and converting each drawing video's pictures (time
// per frame), and the longest frame of the drawing screen's frame loop in
// real time while a video plays.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchmarkOptions.h"
#include "app/ComponentRegistry.h"
#include "drawing/Drawable.h"
#include "media/VPlayerControl.h"
#include "platform/Layout.h"
#include "platform/Resources.h"
#include "platform/SceneTree.h"
#include "platform/Video.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/ui/RawImage.h"

namespace {

using Clock = std::chrono::steady_clock;

// A board of 1000 x 1000 pixels alone in a 200 x 200 window.
struct Board {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::DesktopHost> host;
    std::string error;
    Drawable* canvas = nullptr;
    rt::Vector2 from{100, 500}, to{100, 500};

    Board() {
        RegisterComponents(registry);
        const rt::RuntimeOptions options = BenchmarkOptions("animals-bench-drawing");
        rt::DesktopOptions desktop;
        desktop.scripted = true;
        desktop.width = desktop.height = 200;
        host = rt::DesktopHost::Open(options, registry, desktop, error);
        if (!host) return;
        // Every frame is drawn and shown, the unchanged one included, so the
        // stroke's own work is what it costs beyond an ordinary frame.
        host->skipUnchanged = false;
        rt::Template layout;
        layout.document = nlohmann::json::parse(R"({"objects": [{"name": "Board",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "RawImage", "raycastTarget": false}, {"type": "TriggerArea"},
                           {"type": "Drawable", "size": [1000, 1000]}]}]})");
        host->runtime().loader().BuildScene(layout);
        host->RunFrames(2);
        canvas = host->runtime().tree().Find("Board")->GetComponent<Drawable>();
    }
    // The next short segment of a stroke going round the board: 12 pixels.
    void Step() {
        from = to;
        to = to + rt::Vector2{12, 0};
        if (to.x > 900) to = {100, to.y + 20 > 900 ? 100 : to.y + 20};
    }
    // The canvas's own frame: stamps into the board, the changed rectangle uploaded.
    void StrokeFrame() {
        Step();
        canvas->previous_drag_position = from;
        ForEachStampAlong(from, to, [&](rt::Vector2 p) {
            canvas->MarkPixelsToColour(p, Drawable::Pen_Width, Drawable::Pen_Colour);
        });
        canvas->ApplyMarkedPixelChanges();
        host->Present();
    }
    // The same stamps by way of a copy of the whole board, uploaded whole.
    void WholeBoardFrame() {
        Step();
        rt::Picture& picture = *canvas->picture();
        std::vector<std::uint8_t> working = picture.pixels;
        const std::uint32_t pixel = PenPixel(Drawable::Pen_Colour);
        const int w = picture.width, h = picture.height, r = Drawable::Pen_Width;
        ForEachStampAlong(from, to, [&](rt::Vector2 p) {
            const int cx = int(p.x), cy = int(p.y);
            for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x)
                for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
                    std::memcpy(
                        &working[(std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(x)) * 4],
                        &pixel, 4);
        });
        std::copy(working.begin(), working.end(), picture.pixels.begin());
        canvas->sceneObject().GetComponent<rt::RawImage>()->MarkTextureChanged();
        host->Present();
    }
};

void BM_StrokeFrame(benchmark::State& state) {
    Board board;
    if (!board.canvas) return state.SkipWithError(board.error.c_str());
    for (auto _ : state) board.StrokeFrame();
}
BENCHMARK(BM_StrokeFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeBoardFrame(benchmark::State& state) {
    Board board;
    if (!board.canvas) return state.SkipWithError(board.error.c_str());
    for (auto _ : state) board.WholeBoardFrame();
}
BENCHMARK(BM_WholeBoardFrame)->Unit(benchmark::kMicrosecond);

// This thread's processor time: what the frame loop's own thread spends
// (stamping, copying and uploading), apart from the GL's own threads and
// from waiting for other processes on a busy machine.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The middle value; a busy machine's stalls land at the ends.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Both, side by side in one run, all in this thread's time and as medians
// of the frames (a few stalled frames of a busy machine do not move them).
// Each way's frame is followed by an unchanged frame, which takes what the
// GL left over from it, and a second unchanged frame gives the cost of an
// ordinary frame. "ratio" is how many times cheaper the stroke's own work
// (segment, stamps, upload: what its two frames cost beyond two ordinary
// ones) is than the whole-board way's; "frame_ratio" compares the two ways'
// frames, drawing and showing the window included, and "wall_ratio" the
// same in elapsed time.
void BM_StrokeAgainstWholeBoard(benchmark::State& state) {
    Board board;
    if (!board.canvas) return state.SkipWithError(board.error.c_str());
    std::vector<double> stroke, whole, idle, strokeWall, wholeWall;
    auto unchanged = [&] {
        const double c0 = ThreadSeconds();
        board.host->Present();
        return ThreadSeconds() - c0;
    };
    for (auto _ : state) {
        const double c0 = ThreadSeconds();
        const auto t0 = Clock::now();
        board.StrokeFrame();
        const double c1 = ThreadSeconds();
        const auto t1 = Clock::now();
        stroke.push_back(c1 - c0 + unchanged());
        const double c2 = ThreadSeconds();
        const auto t2 = Clock::now();
        board.WholeBoardFrame();
        const double c3 = ThreadSeconds();
        const auto t3 = Clock::now();
        whole.push_back(c3 - c2 + unchanged());
        idle.push_back(unchanged());
        strokeWall.push_back(std::chrono::duration<double>(t1 - t0).count());
        wholeWall.push_back(std::chrono::duration<double>(t3 - t2).count());
    }
    const double ordinary = Median(idle);
    const double strokeOwn = Median(stroke) - 2 * ordinary, wholeOwn = Median(whole) - 2 * ordinary;
    state.counters["idle_us"] = ordinary * 1e6;
    state.counters["stroke_own_us"] = strokeOwn * 1e6;
    state.counters["whole_own_us"] = wholeOwn * 1e6;
    // Below the clock's grain (a microsecond) the stroke's work counts as that.
    state.counters["ratio"] = wholeOwn / std::max(strokeOwn, 1e-6);
    const double strokeFrames = Median(stroke);
    state.counters["frame_ratio"] = strokeFrames > 0 ? Median(whole) / strokeFrames : 0;
    const double strokeElapsed = Median(strokeWall);
    state.counters["wall_ratio"] = strokeElapsed > 0 ? Median(wholeWall) / strokeElapsed : 0;
}
BENCHMARK(BM_StrokeAgainstWholeBoard)->Unit(benchmark::kMicrosecond);

const char* const kVideos[] = {"Cat", "Fish", "Elephant", "Butterfly", "Turtle"};

// Every picture of one drawing video decoded and turned into RGBA, in order.
void BM_VideoDecodeAndConvert(benchmark::State& state) {
    const std::string name = kVideos[state.range(0)];
    state.SetLabel(name);
    const auto file =
        std::filesystem::path(ANIMALS_CONTENT) / "Videos" / "Drawing" / (name + ".webm");
    std::int64_t frames = 0;
    double seconds = 0;
    std::vector<std::uint8_t> picture;
    for (auto _ : state) {
        auto decoder = rt::OpenVideoDecoder(file, 44100, 2);
        if (decoder->state(true, 10) != rt::VideoDecoder::State::Ready)
            return state.SkipWithError(decoder->error().c_str());
        const std::int64_t count = decoder->info().frameCount;
        const auto t0 = Clock::now();
        for (std::int64_t f = 0; f < count; ++f) decoder->TakePicture(f, picture, true, 10);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        frames += count;
    }
    state.counters["frame_ms"] = frames ? seconds / double(frames) * 1000 : 0;
    state.SetItemsProcessed(frames);
}
BENCHMARK(BM_VideoDecodeAndConvert)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The drawing screen's frames in real time (30 a second) while the Cat video
// plays from its start to its end: the longest and the mean time one frame's
// logic takes. The player never waits for its decoder here, as in the app.
void BM_LongestFrameWhileVideoPlays(benchmark::State& state) {
    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    double longest = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        rt::RuntimeOptions options = BenchmarkOptions("animals-bench-video");
        options.audioFollowsClock = false;
        rt::HeadlessHost host(options, registry);
        host.runtime().Boot("Drawing");
        host.RunFrames(2);
        auto* control = host.runtime().tree().FindObjectOfType<VPlayerControl>(true);
        if (!control) return state.SkipWithError("no video player in the drawing screen");
        control->PlayVideo("Videos/Drawing/Cat");
        auto next = Clock::now();
        for (int i = 0; i < 6 * 30; ++i) {
            next += std::chrono::microseconds(33333);
            const auto t0 = Clock::now();
            host.runtime().RunFrame(1.0 / 30);
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            longest = std::max(longest, seconds);
            total += seconds;
            ++frames;
            std::this_thread::sleep_until(next);
        }
    }
    state.counters["longest_ms"] = longest * 1000;
    state.counters["mean_ms"] = frames ? total / double(frames) * 1000 : 0;
}
BENCHMARK(BM_LongestFrameWhileVideoPlays)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
