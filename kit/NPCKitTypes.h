#pragma once

namespace engine {
class TypeRegistry;
}

namespace kit {

// The NPC side of the kit, and the player parts that only NPCs need, by
// their scene names.
void registerNpcKitTypes(engine::TypeRegistry& r);

}  // namespace kit
