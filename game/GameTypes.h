#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers every component of the game under its scene name.
void registerGameTypes(engine::TypeRegistry& r);

}  // namespace game
