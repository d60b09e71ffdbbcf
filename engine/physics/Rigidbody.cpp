#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (physics_) physics_->remove(*this);
}

// A run without physics has nothing for a body to move.
void Rigidbody::onEnable() {
  physics_ = scene().findService<Physics>();
  if (physics_) physics_->add(*this);
}

void Rigidbody::onDisable() {
  Physics* physics = physics_;
  physics_ = nullptr;
  if (physics) physics->remove(*this);
}

}  // namespace engine
