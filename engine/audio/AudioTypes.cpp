/*
 * Hands the registry to both audio components, each adding its own entry.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void registerAudioTypes(TypeRegistry& r) {
  AudioSource::registerType(r);
  AudioListener::registerType(r);
}

}  // namespace engine
