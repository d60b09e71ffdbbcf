#pragma once

#include <memory>

namespace engine {
class TypeRegistry;
class Scene;
class AudioBackend;
}

namespace app {

struct Options;

// Every component type of the engine and the game, by its scene name.
void registerAllTypes(engine::TypeRegistry& r);
// The engine services a run needs (physics, navigation, animation, audio).
// No audio backend: sound only keeps time, as in headless runs.
void installServices(engine::Scene& scene, const Options& o, std::unique_ptr<engine::AudioBackend> audio);

}  // namespace app
