#pragma once

namespace engine {

class TypeRegistry;

// Registers the animation components (Animator, Animation).
void registerAnimTypes(TypeRegistry& r);

}  // namespace engine
