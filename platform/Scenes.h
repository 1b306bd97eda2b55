#pragma once
// Scenes: the build's list of scenes, the active scene, switching at once
// and asynchronous loads with a progress value and held-back activation.
// A switch requested during a frame happens at the frame's end; the old
// scene's objects are destroyed except those marked to survive.
//
// An asynchronous load does its work beside the frames: when it begins, the
// scene's needs are gathered (AssetNeeds: what its layout names and what its
// components declare), and worker threads decode them into the asset store
// while the old scene goes on. The switch then builds the scene from warm
// caches. Progress follows the work done (RuntimeOptions::asyncLoadByWork),
// or the clock, over exactly asyncLoadSeconds: then the switch waits, when
// the time is up, for work not yet done, so that the frame it happens in
// never depends on the threads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Asset.h"

namespace rt {

class LayoutLoader;
class Runtime;

// A pending asynchronous load. Progress runs from 0 to 0.9 while the scene
// loads; held back (allowSceneActivation false) it stays at 0.9, and once
// activation is allowed the scene switches at the end of that frame. A load
// that cannot happen (a scene not in the build) is done at once and failed.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return scene_; }

  private:
    friend class SceneManager;
    std::string scene_;
    double elapsed_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
  public:
    SceneManager(Runtime& runtime, LayoutLoader& loader);
    ~SceneManager();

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

    // Frame-loop steps: loads move on by the frame's time; a due switch
    // happens (true when it did).
    void Advance(double seconds);
    bool ApplyPendingSwitch();
    // Once a new scene has started: the assets only earlier scenes used are let go.
    void ReleaseAssetsOfEarlierScenes();

    // A backend's preparation of the pictures a loading scene shows as soon
    // as it starts (the desktop uploads their textures): called once a frame
    // on the main thread, once they are decoded, until all are ready; it
    // returns how many are. A load that follows the work switches only then.
    using PictureWork = std::function<std::size_t(const std::vector<Asset<Picture>>& pictures)>;
    void SetPreparePictures(PictureWork prepare) { preparePictures_ = std::move(prepare); }

  private:
    struct Loading;
    std::string PathOf(const std::string& name) const;
    // The share of the content that has arrived (RuntimeOptions::contentArrived).
    float ContentArrived() const;
    void Switch(const std::string& name);
    void CancelLoading();
    // Gathers the pending load's work and hands it to the workers.
    void StartLoading();

    Runtime& runtime_;
    LayoutLoader& loader_;
    std::vector<std::string> paths_;
    std::string active_;
    std::string requested_;
    std::shared_ptr<Loading> pending_;
    // The load the current scene came from: its assets stay held until the
    // scene has started and taken what it uses.
    std::shared_ptr<Loading> arrived_;
    bool releasePending_ = false;
    PictureWork preparePictures_;
};

}  // namespace rt
