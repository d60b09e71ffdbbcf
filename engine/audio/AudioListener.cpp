#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Scene.h"

namespace engine {

void AudioListener::onEnable() { scene().audio().add(*this); }

void AudioListener::onDisable() {
  if (auto* audio = scene().service<Audio>()) audio->remove(*this);
}

void AudioListener::registerType(TypeRegistry& r) { r.add<AudioListener>("AudioListener"); }

}  // namespace engine
