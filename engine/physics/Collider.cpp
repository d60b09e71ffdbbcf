/*
 * Registers a collider with the scene's physics while it is enabled; the destructor uses physics_
 * to withdraw one never disabled.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace engine {

Collider::~Collider() {
  if (physics_) physics_->forget(*this);
}

void Collider::onEnable() {
  physics_ = &scene().service<Physics>();
  physics_->add(*this);
}

void Collider::onDisable() {
  Physics* physics = physics_;
  physics_ = nullptr;
  if (physics) physics->remove(*this);
}

}  // namespace engine
