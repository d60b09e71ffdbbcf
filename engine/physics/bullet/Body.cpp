/*
 * Keeps a Bullet rigid body and its shapes in step with one body's settings. The constructor
 * builds the shapes, then the object on top of them, and sets the user pointer that of() follows
 * back. Later changes of pose, scale or shapes each raise the revision.
 */
#include "engine/physics/bullet/Body.h"

#include "engine/physics/bullet/BulletMath.h"

namespace engine {

Body::Body(BodyId id, const BodyDesc& desc)
    : id_(id),
      sourceShapes_(desc.shapes),
      scale_(desc.scale),
      kind_(desc.kind),
      mass_(desc.kind == BodyKind::Dynamic ? desc.mass : 0.0f),
      layer_(desc.layer),
      trigger_(desc.isTrigger),
      mover_(desc.mover),
      user_(desc.user),
      shapes_(std::make_unique<BodyShapes>(desc.shapes, desc.scale)) {
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes_->root());
  info.m_startWorldTransform = toBt(desc.position, desc.rotation);
  object_ = std::make_unique<btRigidBody>(info);
  object_->setUserPointer(this);
  updateMass();
  // Read after updateMass, because setMassProps sets or clears the static flag by the mass; an
  // earlier copy would put it back on a dynamic body.
  int flags = object_->getCollisionFlags();
  if (kind_ == BodyKind::Kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet derives a kinematic body's velocity from its pose changes
    // only while it is awake.
    object_->setActivationState(DISABLE_DEACTIVATION);
  }
  if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object_->setCollisionFlags(flags);
  if (!desc.useGravity) {
    // The flag keeps addRigidBody from giving the body the world's gravity.
    object_->setFlags(object_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    object_->setGravity(btVector3(0, 0, 0));
  }
  const RotationLocks& lock = desc.lockRotation;
  object_->setAngularFactor(btVector3(lock.x ? 0.0f : 1.0f, lock.y ? 0.0f : 1.0f, lock.z ? 0.0f : 1.0f));
}

Body::~Body() = default;

Body& Body::of(const btCollisionObject* object) { return *static_cast<Body*>(object->getUserPointer()); }

void Body::updateMass() {
  btVector3 inertia(0, 0, 0);
  // Other kinds keep zero mass and inertia; Bullet cannot compute an inertia for a triangle mesh.
  if (isDynamic()) shapes_->root()->calculateLocalInertia(mass_, inertia);
  object_->setMassProps(mass_, inertia);
  object_->updateInertiaTensor();
}

void Body::setPose(const btTransform& pose) {
  ++revision_;
  object_->setWorldTransform(pose);
  // A kinematic body keeps its previous pose as the start of the step, so
  // Bullet sees the move as a velocity; everything else jumps.
  if (kind_ != BodyKind::Kinematic) object_->setInterpolationWorldTransform(pose);
  if (isDynamic()) object_->activate(true);
}

void Body::setScale(glm::vec3 scale) {
  scale_ = scale;
  rebuildShapes();
}

void Body::setShapes(std::vector<Shape> shapes) {
  sourceShapes_ = std::move(shapes);
  rebuildShapes();
}

void Body::rebuildShapes() {
  ++revision_;
  // Starts from the unscaled shapes, so scale 2 and then 3 gives 3, not 6. The object gets the new
  // root before the assignment frees the old shapes.
  auto rebuilt = std::make_unique<BodyShapes>(sourceShapes_, scale_);
  object_->setCollisionShape(rebuilt->root());
  shapes_ = std::move(rebuilt);
  updateMass();
}

bool Body::contains(int shape, const btVector3& worldPoint) const {
  return shapes_->contains(shape, object_->getWorldTransform().invXform(worldPoint));
}

}  // namespace engine
