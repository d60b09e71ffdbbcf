#pragma once

namespace engine {
class TypeRegistry;
class Scene;
}

namespace app {

struct Options;

// Every component type of the engine and the game, by its scene name.
void registerAllTypes(engine::TypeRegistry& r);
// The engine services a run needs (physics, navigation, animation, audio).
void installServices(engine::Scene& scene, const Options& o);

}  // namespace app
