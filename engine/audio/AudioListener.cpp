/*
 * Enters the listener in the run's audio service while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

void AudioListener::onEnable() { scene().service<Audio>().add(*this); }

void AudioListener::onDisable() {
  // Also reached from onDestroy(); a second removal finds nothing to erase.
  if (auto* audio = scene().findService<Audio>()) audio->remove(*this);
}

void AudioListener::registerType(TypeRegistry& r) { r.add<AudioListener>("AudioListener"); }

}  // namespace engine
