#pragma once

namespace engine {

class TypeRegistry;

// Registers the audio components (AudioSource, AudioListener).
void registerAudioTypes(TypeRegistry& r);

}  // namespace engine
