#pragma once
// The background-music player: the first player of a music scene keeps
// playing through reloads of that scene and ends soon after a switch to any
// other scene.

#include <string>

#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Layout.h"
#include "platform/Ref.h"

namespace rt {
class SoundSource;
struct SoundClip;
}  // namespace rt

class BGMusic : public rt::Component {
  public:
    rt::Asset<rt::SoundClip> BGSound;

    // The live player, or null.
    static BGMusic* Instance() { return _instance.get(); }
    // Stops the shared sound source, if there is one; the player stays.
    static void StopMusic();

    void Awake() override;
    void CheckSceneRepeated();

    static void Describe(rt::TypeBuilder<BGMusic>& t);

  private:
    static inline rt::Ref<BGMusic> _instance;
    static inline rt::Ref<rt::SoundSource> sharedSource;
    static inline std::string sceneName;
};
