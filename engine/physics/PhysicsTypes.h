#pragma once

namespace engine {

class TypeRegistry;

// Registers the colliders, Rigidbody and CharacterController with their
// fields, so scene files can create them; unsound values are load errors.
void registerPhysicsTypes(TypeRegistry& r);

}  // namespace engine
