/*
 * Describes the physics components to the type registry, giving each its name, its editable fields
 * and a check that returns a message for unsound values. The collider types share one helper that
 * takes the check from the component itself, while Rigidbody brings its own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Returns the builder with the check already attached, so that callers only chain their fields. T
// must have a problem() that returns an empty string when all is well.
template <class T> TypeBuilder<T> collider(TypeRegistry& r, const char* name) {
  auto builder = r.add<T>(name);
  builder.check([](T& c) { return c.problem(); });
  return builder;
}

}  // namespace

void registerPhysicsTypes(TypeRegistry& r) {
  collider<BoxCollider>(r, "BoxCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  collider<SphereCollider>(r, "SphereCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  collider<CapsuleCollider>(r, "CapsuleCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &CapsuleCollider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height);
  collider<MeshCollider>(r, "MeshCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("mesh", &MeshCollider::mesh)
      .field("convex", &MeshCollider::convex);
  // Registered as a collider for the sake of the check, but without an isTrigger field, unlike the
  // four above.
  collider<CharacterController>(r, "CharacterController")
      .field("center", &CharacterController::center)
      .field("radius", &CharacterController::radius)
      .field("height", &CharacterController::height)
      .field("stepOffset", &CharacterController::stepOffset)
      .field("skinWidth", &CharacterController::skinWidth);
  // The mass test is written as "greater than zero passes", so 0, -1 and not-a-number all give the
  // message.
  r.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("freezeRotation", &Rigidbody::freezeRotation)
      .check([](Rigidbody& b) -> std::string { return b.mass > 0 ? "" : "mass must be positive"; });
}

}  // namespace engine
