#pragma once
// The app's random source. Seeded by the driver so that runs repeat exactly.
//
// The engine (mt19937) is the same everywhere, but the standard libraries map
// its numbers onto a range each in their own way, so the ranges are worked
// out here: a seed gives the same animals on the desktop (libstdc++) and in
// the browser (libc++). The mapping is the one libstdc++ uses, so the
// desktop's runs are what they were.

#include <cmath>
#include <cstdint>
#include <random>

namespace rt {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // A uniform integer in [low, high); `low` when the range is empty.
    int Range(int low, int high) {
        if (high <= low) return low;
        // The multiply-and-shift method with rejection (no bias): a 32-bit
        // number times the range; its high half is the pick, unless the low
        // half falls in the few values that would favour some picks.
        const auto range = std::uint32_t(std::int64_t(high) - std::int64_t(low));
        std::uint64_t product = Next() * range;
        if (std::uint32_t(product) < range) {
            const std::uint32_t threshold = std::uint32_t(-range) % range;
            while (std::uint32_t(product) < threshold) product = Next() * range;
        }
        return int(std::int64_t(low) + std::int64_t(product >> 32));
    }
    // A uniform float in [low, high].
    float Range(float low, float high) {
        if (high <= low) return low;
        float unit = float(Next()) / 4294967296.0f;  // [0, 1)
        if (unit >= 1) unit = std::nextafter(1.0f, 0.0f);
        return unit * (high - low) + low;
    }

  private:
    std::uint64_t Next() { return std::uint64_t(engine_() & 0xFFFFFFFFu); }
    std::mt19937 engine_;
};

}  // namespace rt
