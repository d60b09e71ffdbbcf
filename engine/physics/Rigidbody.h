#pragma once
#include "engine/core/Component.h"

namespace engine {

class Physics;
class TypeRegistry;

// Makes the colliders of its object move: under gravity and contacts, or,
// kinematic, only where code puts the object (pushing what stands in the
// way). After each physics step a non-kinematic body writes its pose to
// the object's transform; moving the transform in code teleports it.
// Colliders on child objects move with it; trigger colliders on its object
// and those on children never push it.
class Rigidbody : public Component {
 public:
  // Kilograms; must be positive.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;

  ~Rigidbody() override;
  void onEnable() override;
  void onDisable() override;

 private:
  // The service that counts this body while it is live.
  Physics* physics_ = nullptr;
};

}  // namespace engine
