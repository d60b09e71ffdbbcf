#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {

const LifeToken& Transform::lifeToken() const { return owner_.lifeToken(); }

const Transform* Transform::parentTransform() const {
  Object* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::changed() {
  if (stale_) return;
  stale_ = true;
  for (auto& c : owner_.children()) c->transform().changed();
}

const Mat4& Transform::world() const {
  if (!stale_) return world_;
  Mat4 local = glm::translate(Mat4(1), pos_) * glm::mat4_cast(rot_) * glm::scale(Mat4(1), scale_);
  const Transform* p = parentTransform();
  world_ = p ? p->world() * local : local;
  worldRot_ = p ? glm::normalize(p->worldRotation() * rot_) : rot_;
  worldScale_ = p ? p->worldScale_ * scale_ : scale_;
  ++revision_;
  stale_ = false;
  return world_;
}

const Quat& Transform::worldRotation() const {
  world();
  return worldRot_;
}

Vec3 Transform::position() const { return Vec3(world()[3]); }

Quat Transform::rotation() const { return worldRotation(); }

Vec3 Transform::lossyScale() const {
  world();
  return worldScale_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parentTransform();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  const Transform* p = parentTransform();
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  return Vec3(localToWorld() * Vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 1));
}

void Transform::rotateWorld(Vec3 axis, float degrees) {
  setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  setRotation(lookRotation(worldTarget - position(), up));
}

}  // namespace engine
