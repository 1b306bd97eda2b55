#pragma once
// The animal screens on their real layouts, over small content written by
// each test: a "Wild" catalogue of Lion (three view pictures, one with a
// background), Zebra (one picture) and Ant (no view folder, no own sound,
// no photograph), with spoken names, letters and numbers of known lengths,
// and the backgrounds of those animals (Wild, Savanna, Garden, Jungle).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "support/TestRuntime.h"

namespace rt {
class Image;
class SoundSource;
}  // namespace rt

// A sound heard: the frame it started in and its clip.
struct Heard {
    long frame;
    std::string clip;
    bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Heard& heard);

class ViewerFixture : public ::testing::Test {
  protected:
    // Clip lengths of the standard content, in seconds (whole frames at 1/30 s).
    static constexpr double kLionName = 0.4, kLionSound = 0.5, kZebraName = 0.6, kZebraSound = 0.3,
                            kAntName = 0.4, kLetter = 0.3, kNumber = 0.5;

    TestRuntime app;

    void SetUp() override;

    rt::Runtime& runtime() { return app.runtime(); }
    long frame() { return runtime().time().frameCount(); }

    // Content.
    void WritePicture(const std::string& path);
    void WriteSound(const std::string& path, double seconds);
    void WriteText(const std::string& path, const std::string& text);
    // The build list: the two animal screens, stand-ins for the screens they
    // open, and a 3D scene for each name in `demoScenes` ("DEMO - lion").
    void WriteBuild(const std::vector<std::string>& demoScenes = {});

    void Store(const std::string& key, const std::string& value);
    // Loads `scene` and runs its first frame, in which its components start.
    void Open(const std::string& scene);

    rt::SceneObject& Get(const std::string& path);
    bool Active(const std::string& path) { return Get(path).activeInHierarchy(); }
    template <class T>
    T& On(const std::string& path) {
        T* component = Get(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + path);
        return *component;
    }
    std::string PictureOf(const std::string& path);
    std::string Banner();

    void Tap(const std::string& path);
    // Sounds started on "Animal  Controls" from frame `since` on.
    std::vector<Heard> HeardSince(long since);
};
