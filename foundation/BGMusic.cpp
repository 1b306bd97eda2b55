#include "foundation/BGMusic.h"

#include "foundation/PlayerPrefsData.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/SceneTree.h"
#include "platform/Scenes.h"
#include "platform/Sound.h"

namespace {
// When the player first looks at the active scene, and how often after that.
constexpr float kFirstCheckSeconds = 1.0f;
constexpr float kCheckIntervalSeconds = 0.3f;
}  // namespace

void BGMusic::StopMusic() {
    if (rt::SoundSource* source = sharedSource.get()) source->Stop();
}

void BGMusic::Awake() {
    PlayerPrefsData prefs = PlayerPrefsData::Of(*this);
    if (prefs.GetMusicMute()) return;
    // A reload of the music scene brings a second player: the first one goes on.
    if (_instance && _instance.get() != this) {
        runtime().tree().Destroy(&sceneObject());
        return;
    }
    _instance = ref<BGMusic>();
    sceneObject().DontDestroyOnLoad();
    sceneName = runtime().scenes().activeSceneName();
    if (sceneObject().GetComponent<rt::SoundSource>()) return;

    rt::SoundSource* source = sceneObject().AddComponent<rt::SoundSource>();
    sharedSource = source->ref<rt::SoundSource>();
    source->SetClip(BGSound);
    source->SetVolume(prefs.GetVolumeControl());
    source->loop = true;
    source->Play();
    InvokeRepeating([this] { CheckSceneRepeated(); }, kFirstCheckSeconds, kCheckIntervalSeconds);
}

void BGMusic::CheckSceneRepeated() {
    if (runtime().scenes().activeSceneName() != sceneName) runtime().tree().Destroy(&sceneObject());
}

void BGMusic::Describe(rt::TypeBuilder<BGMusic>& t) {
    t.Field("BGSound", &BGMusic::BGSound);
}
