#pragma once
// Scenes: the build's list of scenes, the active scene, switching at once
// and asynchronous loads with a progress value and held-back activation.
// A switch requested during a frame happens at the frame's end; the old
// scene's objects are destroyed except those marked to survive.

#include <memory>
#include <string>
#include <vector>

namespace rt {

class LayoutLoader;
class Runtime;

// A pending asynchronous load. Progress runs from 0 to 0.9 while the scene
// loads; held back (allowSceneActivation false) it stays at 0.9, and once
// activation is allowed the scene switches at the end of that frame.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

  private:
    friend class SceneManager;
    std::string scene_;
    double elapsed_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
  public:
    SceneManager(Runtime& runtime, LayoutLoader& loader);

    // Reads the build list (the store path "Scenes/Build": {"scenes": [paths]}).
    void LoadBuildList();
    int sceneCountInBuildSettings() const { return int(paths_.size()); }
    std::string GetScenePathByBuildIndex(int index) const;
    // The scene name of a path: the part between its last "/" and its last ".".
    static std::string SceneNameFromPath(const std::string& path);
    bool IsInBuild(const std::string& name) const;

    const std::string& activeSceneName() const { return active_; }

    // Switches to `name` at the end of the current frame.
    void LoadScene(const std::string& name);
    // Switches to `name` right now (start-up, tests).
    void LoadSceneNow(const std::string& name);
    // Begins loading `name`; the switch happens when it is loaded and allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Frame-loop steps: loads move on by the frame's time; a due switch happens.
    void Advance(double seconds);
    void ApplyPendingSwitch();
    // Once a new scene has started: the assets only earlier scenes used are let go.
    void ReleaseAssetsOfEarlierScenes();

  private:
    std::string PathOf(const std::string& name) const;
    // The share of the content that has arrived (RuntimeOptions::contentArrived).
    float ContentArrived() const;
    void Switch(const std::string& name);

    Runtime& runtime_;
    LayoutLoader& loader_;
    std::vector<std::string> paths_;
    std::string active_;
    std::string requested_;
    std::shared_ptr<AsyncOperation> pending_;
    bool releasePending_ = false;
};

}  // namespace rt
