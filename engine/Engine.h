#pragma once
#include <memory>

namespace engine {

class TypeRegistry;
class Scene;
class AudioBackend;

// Every component type of the headless engine rooms (UI, physics,
// navigation, drawing data, animation, audio) by its scene name.
void registerEngineTypes(TypeRegistry& r);
// The engine services of a run: physics, navigation, animation and audio
// (no backend: sound only keeps time, as in headless runs).
void installEngineServices(Scene& scene, std::unique_ptr<AudioBackend> audio = nullptr);

}  // namespace engine
