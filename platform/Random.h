#pragma once
// The app's random source. Seeded by the driver so that runs repeat exactly.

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
        return std::uniform_int_distribution<int>(low, high - 1)(engine_);
    }
    // A uniform float in [low, high].
    float Range(float low, float high) {
        if (high <= low) return low;
        return std::uniform_real_distribution<float>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_;
};

}  // namespace rt
