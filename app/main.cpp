// The app's entry point.
//
//   animals [--size WxH] [--fullscreen] [--settings DIR] [--content DIR]
//   animals --headless --script FILE [--size WxH] [--trace FILE] [--settings DIR]
//           [--content DIR]
//   animals --headless --monkey SEED --events N [--size WxH] [--settings DIR]
//           [--content DIR]
//   animals --window --script FILE [--size WxH] [--screenshot FILE] [--trace FILE]
//           [--settings DIR] [--content DIR]
//   animals --tour [--settings DIR] [--content DIR]
//   animals --check-content [--content DIR]
//
// With no mode the app opens its window (1280x800, or --size; --fullscreen
// starts full screen), with sound, mouse and touch. --headless runs a driver
// script without a window or sound device on a screen of --size pixels
// (1920x1080 by default), or, with --monkey, N random events from a seed
// (app/Monkey.h); --window runs it in a window, drawn, with the same
// fixed frames, and --screenshot writes the last frame as a PNG; --tour walks
// through the menus headless and narrates what it shows and plays;
// --check-content lists what the content lacks or breaks, without starting.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/ComponentRegistry.h"
#include "app/ContentCheck.h"
#include "app/Driver.h"
#include "app/Monkey.h"
#include "platform/Layout.h"
#include "platform/Runtime.h"
#include "platform/sdl/DesktopHost.h"

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: animals [--size WxH] [--fullscreen] [--settings DIR] [--content DIR]\n"
        "       animals --headless --script FILE [--size WxH] [--trace FILE] [--settings DIR]"
        " [--content DIR]\n"
        "       animals --headless --monkey SEED --events N [--settings DIR]"
        " [--content DIR]\n"
        "       animals --window --script FILE [--size WxH] [--screenshot FILE] [--trace FILE]"
        " [--settings DIR] [--content DIR]\n"
        "       animals --tour [--settings DIR] [--content DIR]\n"
        "       animals --check-content [--content DIR]\n");
}

// The content next to the executable, else ./content.
std::filesystem::path DefaultContent(const char* argv0) {
    std::error_code ignored;
    auto exe = std::filesystem::canonical("/proc/self/exe", ignored);
    if (exe.empty()) exe = std::filesystem::absolute(argv0, ignored);
    auto beside = exe.parent_path() / "content";
    return std::filesystem::is_directory(beside, ignored) ? beside
                                                          : std::filesystem::path("content");
}

// The app in its window until it quits or the window closes.
int RunWindow(const DriverOptions& options, bool fullscreen, rt::ComponentRegistry& registry) {
    rt::RuntimeOptions runtime;
    runtime.contentRoot = options.contentRoot;
    runtime.settingsDirectory = options.settingsDirectory;
    runtime.echoLog = options.echoLog;
    // Loads take as long as their work; nothing reads the records back.
    runtime.asyncLoadByWork = true;
    runtime.keepRecords = false;
    rt::DesktopOptions desktop;
    desktop.fullscreen = fullscreen;
    if (options.screenSize) {
        desktop.width = int(options.screenSize->x);
        desktop.height = int(options.screenSize->y);
    }
    std::string error;
    auto host = rt::DesktopHost::Open(runtime, registry, desktop, error);
    if (!host) {
        std::cerr << "animals: " << error << "\n";
        return 1;
    }
    host->runtime().Boot();
    host->Run();
    host->runtime().Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    DriverOptions options;
    options.contentRoot = DefaultContent(argv[0]);
    std::string script;
    bool headless = false, window = false, tour = false, check = false, fullscreen = false;
    std::optional<long> seed, events;
    // A whole number from `low` to `high`, the whole argument.
    auto whole = [](const char* text, long low, long high) -> std::optional<long> {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(text, &end, 10);
        if (errno || end == text || *end || n < low || n > high) return std::nullopt;
        return n;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--headless")
            headless = true;
        else if (arg == "--window")
            window = true;
        else if (arg == "--fullscreen")
            fullscreen = true;
        else if (arg == "--tour")
            tour = true;
        else if (arg == "--check-content")
            check = true;
        else if (arg == "--size" && (v = value()) && ParseScreenSize(v))
            options.screenSize = ParseScreenSize(v);
        else if (arg == "--script" && (v = value()))
            script = v;
        else if (arg == "--monkey" && (v = value()) && (seed = whole(v, 0, 4294967295L)))
            continue;
        else if (arg == "--events" && (v = value()) && (events = whole(v, 0, LONG_MAX)))
            continue;
        else if (arg == "--screenshot" && (v = value()))
            options.finalScreenshot = v;
        else if (arg == "--trace" && (v = value()))
            options.tracePath = v;
        else if (arg == "--settings" && (v = value()))
            options.settingsDirectory = v;
        else if (arg == "--content" && (v = value()))
            options.contentRoot = v;
        else {
            Usage();
            return 2;
        }
    }
    const bool monkey = seed.has_value() || events.has_value();
    const bool scripted = !monkey && (headless || window);
    if ((headless && window) || (scripted && script.empty()) || (!script.empty() && !scripted) ||
        (!options.finalScreenshot.empty() && !window) ||
        (monkey && (!headless || !seed || !events || !options.tracePath.empty()))) {
        Usage();
        return 2;
    }

    if (check) return CheckContent(options.contentRoot, std::cout);

    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    if (window)
        options.openHost = [size = options.screenSize](
                               const rt::RuntimeOptions& runtime, rt::ComponentRegistry& components,
                               std::string& error) -> std::unique_ptr<rt::Host> {
            rt::DesktopOptions desktop;
            desktop.scripted = true;
            if (size) {
                desktop.width = int(size->x);
                desktop.height = int(size->y);
            }
            return rt::DesktopHost::Open(runtime, components, desktop, error);
        };
    if (monkey) {
        MonkeyOptions run;
        run.seed = std::uint32_t(*seed);
        run.events = *events;
        run.contentRoot = options.contentRoot;
        run.settingsDirectory = options.settingsDirectory;
        return RunMonkey(run, registry, std::cout);
    }
    if (scripted) {
        ScriptDriver driver(options, registry, std::cout);
        return driver.RunFile(script);
    }
    if (!tour) return RunWindow(options, fullscreen, registry);
    // The narrated headless tour of the menus.
    options.narrate = true;
    options.echoLog = false;
    ScriptDriver driver(options, registry, std::cout);
    int result = driver.RunFile(options.contentRoot / "Tour" / "menus.script");
    std::cout << (result == 0 ? "Tour finished." : "The tour found a problem (see above).") << "\n";
    return result;
}
