#pragma once

namespace engine {
class TypeRegistry;
}

namespace kit {

// Every component type of the character kit, by its scene name.
void registerKitTypes(engine::TypeRegistry& r);

}  // namespace kit
