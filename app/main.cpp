// The app's entry point.
//
//   animals --headless --script FILE [--trace FILE] [--settings DIR] [--content DIR]
//   animals --tour [--settings DIR] [--content DIR]
//   animals --check-content [--content DIR]
//
// --headless runs a driver script without a window or sound device; --tour
// walks through the menus headless and narrates what it shows and plays;
// --check-content lists what the content lacks or breaks, without starting.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ComponentRegistry.h"
#include "app/ContentCheck.h"
#include "app/Driver.h"
#include "platform/Layout.h"

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: animals --headless --script FILE [--trace FILE] [--settings DIR] [--content DIR]\n"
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

}  // namespace

int main(int argc, char** argv) {
    DriverOptions options;
    options.contentRoot = DefaultContent(argv[0]);
    std::string script;
    bool headless = false, tour = false, check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--headless")
            headless = true;
        else if (arg == "--tour")
            tour = true;
        else if (arg == "--check-content")
            check = true;
        else if (arg == "--script" && (v = value()))
            script = v;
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
    if (headless && script.empty()) {
        Usage();
        return 2;
    }

    if (check) return CheckContent(options.contentRoot, std::cout);

    rt::ComponentRegistry registry;
    RegisterComponents(registry);
    if (headless) {
        ScriptDriver driver(options, registry, std::cout);
        return driver.RunFile(script);
    }
    // Until the desktop window exists, the app shows itself through a narrated
    // headless tour of its menus.
    if (!tour)
        std::cout
            << "The desktop window is not part of this build yet; showing the headless tour.\n";
    options.narrate = true;
    options.echoLog = false;
    ScriptDriver driver(options, registry, std::cout);
    int result = driver.RunFile(options.contentRoot / "Tour" / "menus.script");
    std::cout << (result == 0 ? "Tour finished." : "The tour found a problem (see above).")
              << " The desktop window with real sound comes next.\n";
    return result;
}
