#pragma once
// The random-input run: seeded taps, drags, holds, presses, releases and back
// presses on whatever interactive object is active and visible (picked from
// the live tree before every event), and on random points of the screen, a
// few frames apart and now and then longer so routines run, through every
// scene the app reaches. Now and then it switches to a scene of the build
// list at random, so scenes that input reaches rarely are run too. Each start
// is on a screen of one of the app's shapes (desktop, phone portrait, tablet
// portrait and landscape). When the app asks to quit it starts again in its
// first scene; it also starts afresh
// every kMonkeyRestartEvents events, which keeps the memory of a long run
// flat. The same seed gives the same run.
//
// The run fails only when the app does: an exception out of a frame, or one
// frame that runs longer than the frame limit in real time (it is then ended
// at once, with what it was doing). Log errors are counted and shown, not
// failures.

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace rt {
class ComponentRegistry;
}

inline constexpr long kMonkeyRestartEvents = 50000;

struct MonkeyOptions {
    std::uint32_t seed = 1;
    long events = 1000;
    std::filesystem::path contentRoot;
    std::filesystem::path settingsDirectory;
    // Echo developer-log lines to standard error.
    bool echoLog = false;
    // Wall-clock seconds one frame may take before the run is ended.
    double frameLimitSeconds = 10;
};

// Runs the events and prints a summary (events, frames, the scenes reached
// and how often, the log errors seen) to `out`. Returns 0 unless the app
// failed.
int RunMonkey(const MonkeyOptions& options, rt::ComponentRegistry& registry, std::ostream& out);
