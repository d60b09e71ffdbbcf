#pragma once
#include <cstring>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;

// Local position, rotation and scale relative to the parent object. World
// values are derived from the parents when first asked for and kept until
// this transform or one above it changes.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  Vec3 localPosition() const { return pos_; }
  Quat localRotation() const { return rot_; }
  Vec3 localScale() const { return scale_; }
  Vec3 localEulerAngles() const { return toEuler(rot_); }
  // Writing the value a transform already holds changes nothing: what
  // is kept from it stays, and so does its revision.
  void setLocalPosition(Vec3 p) { assign(pos_, p); }
  void setLocalRotation(Quat q) { assign(rot_, glm::normalize(q)); }
  void setLocalScale(Vec3 s) { assign(scale_, s); }
  void setLocalEulerAngles(Vec3 e) { assign(rot_, fromEuler(e)); }
  // The object was moved under another parent.
  void parentChanged() { changed(); }
  // A watched transform counts every change of its world values in
  // watchedChanges(), so that whoever keeps many still ones learns from
  // one number whether any of them moved, without asking each.
  void setWatched(bool watched) const { watched_ = watched; }
  static unsigned watchedChanges() { return watchedChanges_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  Vec3 lossyScale() const;
  // Changes whenever the world values do: equal revisions of a transform
  // mean an unchanged world pose and scale.
  unsigned revision() const {
    world();
    return revision_;
  }
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 e) { setRotation(fromEuler(e)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const { return world(); }
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates about a world axis through the object's own position.
  void rotateWorld(Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 up = kUp);

  Object& object() const { return owner_; }
  // A transform lives as long as its object: a Ref<Transform> kept across
  // frames reads as empty once the object is destroyed.
  const LifeToken& lifeToken() const;

 private:
  const Transform* parentTransform() const;
  // Forgets the kept world values of this transform and all below it. A
  // transform whose values are forgotten has forgotten ones below it, so
  // the walk stops at the first one.
  void changed();
  // Bit for bit, so that even a zero's sign reaches the world values.
  template <class V> void assign(V& field, const V& value) {
    if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
    field = value;
    changed();
  }
  const Mat4& world() const;
  const Quat& worldRotation() const;
  Object& owner_;
  Vec3 pos_{0};
  Quat rot_{1, 0, 0, 0};
  Vec3 scale_{1};
  mutable Mat4 world_{1};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable unsigned revision_ = 0;
  mutable bool stale_ = true;
  mutable bool watched_ = false;
  static inline unsigned watchedChanges_ = 0;
};

}  // namespace engine
