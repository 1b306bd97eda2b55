// The browser build's entry point. The page (platform/web/page/page.js) has
// put the first content pack in /content and the stored files in /data
// before this runs; the rest of the content arrives in the background.
//
//   index.html                      the app on the page's canvas
//   index.html?script=NAME          runs the content's script NAME.script
//   index.html?script-text=TEXT     runs the script TEXT
//   index.html?trace                the app, with every trace event on the console
//   index.html?benchmark=N          the app; once all content is here, times N
//                                   frames of the first screen, drawn and finished
//
// A script runs once all the content has arrived, with the driver's fixed
// frames, drawn on the canvas. The console gets the driver's output, every
// trace event as one JSON object a line ({"frame": ...}) and at the end
// "result: 0" when every `expect` held, else "result: 1".

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/ComponentRegistry.h"
#include "app/Driver.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebPage.h"

namespace {

constexpr const char* kContent = "/content";
// The stored settings and drawings (IndexedDB, kept by page.js).
constexpr const char* kData = "/data/animals";
// Trace lines go to the console through standard output.
constexpr const char* kConsole = "/dev/stdout";

// The page's parameter `key`; false when the address has none.
bool Parameter(const char* key, std::string& value) {
    char* text = animals_web_page_parameter(key);
    if (!text) return false;
    value = text;
    std::free(text);
    return true;
}

// The page: its component registry, and the app or the script it runs.
struct Page {
    rt::ComponentRegistry registry;
    std::unique_ptr<rt::WebHost> app;
    std::string script, scriptName;
    int benchmarkFrames = 0;
};

rt::RuntimeOptions AppOptions() {
    rt::RuntimeOptions options;
    options.contentRoot = kContent;
    options.settingsDirectory = kData;
    options.contentArrived = [] { return float(animals_web_content_arrived()); };
    // Loads take as long as their work; nothing reads the records back.
    options.asyncLoadByWork = true;
    options.keepRecords = false;
    return options;
}

int RunScript(Page& page) {
    DriverOptions options;
    options.contentRoot = kContent;
    options.settingsDirectory = kData;
    options.tracePath = kConsole;
    options.openHost = [](const rt::RuntimeOptions& runtime, rt::ComponentRegistry& registry,
                          std::string& error) -> std::unique_ptr<rt::Host> {
        rt::WebOptions web;
        web.scripted = true;
        return rt::WebHost::Open(runtime, registry, web, error);
    };
    ScriptDriver driver(options, page.registry, std::cout);
    const int result = driver.Run(page.script, page.scriptName);
    std::cout << "result: " << result << std::endl;
    return result;
}

// Waits for the content in animation frames, then runs the script once.
EM_BOOL ScriptFrame(double, void* self) {
    auto* page = static_cast<Page*>(self);
    if (animals_web_content_arrived() < 1) return EM_TRUE;
    RunScript(*page);
    return EM_FALSE;
}

// Times the first screen's frames once all content is here: each frame is
// the app's one-frame function with drawing, and waits for the GPU.
EM_BOOL BenchmarkFrame(double, void* self) {
    auto* page = static_cast<Page*>(self);
    if (animals_web_content_arrived() < 1) {
        page->app->Tick(page->app->frameTime);
        return EM_TRUE;
    }
    std::vector<double> costs;
    for (int i = 0; i < page->benchmarkFrames; ++i) {
        const double before = emscripten_get_now();
        page->app->Tick(page->app->frameTime);
        page->app->Finish();
        costs.push_back(emscripten_get_now() - before);
    }
    std::sort(costs.begin(), costs.end());
    const double mean = std::accumulate(costs.begin(), costs.end(), 0.0) / double(costs.size());
    std::cout << "benchmark: " << costs.size() << " frames of the first screen, mean " << mean
              << " ms, median " << costs[costs.size() / 2] << " ms, slowest " << costs.back()
              << " ms" << std::endl;
    return EM_FALSE;
}

// The script the address names, read from the content; false when there is none.
bool ContentScript(const std::string& name, std::string& text) {
    rt::Log log;
    rt::ResourceStore store(kContent, log);
    auto file = store.Resolve(name, {".script"});
    std::ifstream in(file ? *file : std::filesystem::path());
    if (!file || !in) return false;
    std::stringstream read;
    read << in.rdbuf();
    text = read.str();
    return true;
}

}  // namespace

int main() {
    // The page lives as long as the browser shows it.
    static Page page;
    RegisterComponents(page.registry);

    std::string name;
    if (Parameter("script-text", page.script)) {
        page.scriptName = "script-text";
    } else if (Parameter("script", name)) {
        page.scriptName = name;
        if (!ContentScript(name, page.script)) {
            std::cout << name << ": no such script in the content\nresult: 1" << std::endl;
            return 0;
        }
    }
    if (!page.scriptName.empty()) {
        // Nothing is shown first: the rest of the content may come at once.
        animals_web_first_frame();
        emscripten_request_animation_frame_loop(ScriptFrame, &page);
        return 0;
    }

    std::string error;
    page.app = rt::WebHost::Open(AppOptions(), page.registry, rt::WebOptions{}, error);
    if (!page.app) {
        std::cerr << "animals: " << error << std::endl;
        return 1;
    }
    std::string value;
    if (Parameter("trace", value)) page.app->runtime().trace().WriteTo(kConsole);
    page.app->runtime().Boot();
    if (Parameter("benchmark", value)) {
        page.benchmarkFrames = std::clamp(std::atoi(value.c_str()), 1, 10000);
        emscripten_request_animation_frame_loop(BenchmarkFrame, &page);
        return 0;
    }
    page.app->Run();
    return 0;
}
