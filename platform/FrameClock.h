#pragma once
// Frame time: the time of the last frame in seconds, scaled by the time scale,
// the scaled time since start and the frame count. The headless backend uses a
// fixed frame time; the desktop measures it.

namespace rt {

class FrameClock {
  public:
    // Starts a new frame that lasted `unscaledDelta` seconds.
    void BeginFrame(double unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDelta;
        ++frameCount_;
    }

    float deltaTime() const { return static_cast<float>(deltaTime_); }
    // The same at full precision, for clocks that add frame times up.
    double deltaSeconds() const { return deltaTime_; }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    long frameCount() const { return frameCount_; }

    float timeScale() const { return static_cast<float>(timeScale_); }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double timeScale_ = 1;
    long frameCount_ = 0;
    int targetFrameRate_ = 30;
};

// Times are compared with this tolerance, so that a wait of 0.8 s at 1/30 s
// frames ends after exactly 24 frames whatever the rounding of the sums.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace rt
