#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class TypeRegistry;
class Scene;

// Every component type of the headless engine rooms (UI, physics,
// navigation, drawing data, animation, audio) by its scene name.
void registerEngineTypes(TypeRegistry& r);
// The engine services of a run beside the UI pass (which every Run has):
// physics, navigation, animation and audio
// (no backend: sound only keeps time, as in headless runs).
void installEngineServices(Scene& scene, std::unique_ptr<AudioBackend> audio = nullptr);

}  // namespace engine
