#include "app/ComponentRegistry.h"

#include "platform/Layout.h"
#include "platform/Sound.h"

void RegisterComponents(rt::ComponentRegistry& registry) {
    // Runtime: sound.
    registry.Register<rt::SoundSource>("SoundSource");
    // Runtime: interface controls.
    // Runtime: animation and trigger areas.
    // Foundation.
    // Menus.
}
