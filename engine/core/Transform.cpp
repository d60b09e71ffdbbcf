#include "engine/core/Transform.h"

#include "engine/core/Object.h"

namespace engine {

namespace {

// translate(pos) * mat4_cast(rot) * scale(scale), written out column by
// column: the product of the three has these entries, and multiplying
// them out was most of the cost of a moved object's world values.
Mat4 trs(Vec3 pos, Quat rot, Vec3 scale) {
  Mat4 m = glm::mat4_cast(rot);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(pos, 1);
  return m;
}

}  // namespace

const LifeToken& Transform::lifeToken() const { return owner_.lifeToken(); }

const Transform* Transform::parentTransform() const {
  Object* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::changed() {
  // A stale transform was counted when it went stale, and so were the
  // ones below it; whoever reads it makes it and those above it fresh.
  if (stale_) return;
  stale_ = true;
  if (watched_) ++watchedChanges_;
  for (auto& c : owner_.children()) c->transform().changed();
}

const Mat4& Transform::world() const {
  if (!stale_) return world_;
  const Mat4 local = trs(pos_, rot_, scale_);
  const Transform* p = parentTransform();
  world_ = p ? p->world() * local : local;
  worldRot_ = p ? glm::normalize(p->worldRotation() * rot_) : rot_;
  // The parent's worldScale_ can be read directly because p->world() has just refreshed it. The
  // product is per axis and ignores rotation: (2,1,1) over (3,1,1) gives (6,1,1).
  worldScale_ = p ? p->worldScale_ * scale_ : scale_;
  ++revision_;
  // The parents are fresh by now, so no fresh transform sits under a stale one; the early return
  // in changed() relies on this.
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

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::rotateWorld(Vec3 axis, float degrees) { setRotation(angleAxis(degrees, axis) * rotation()); }

void Transform::lookAt(Vec3 worldTarget, Vec3 up) { setRotation(lookRotation(worldTarget - position(), up)); }

}  // namespace engine
