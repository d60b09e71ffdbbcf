#pragma once
// Private to engine-physics: decides which pairs of bodies the broadphase
// keeps. Beyond the collision rules, a pair is kept only when something can
// come of it: a contact with a dynamic body, or a trigger overlap with a
// side that can move. Two static colliders are never paired.
#include <btBulletCollisionCommon.h>

#include "engine/physics/CollisionRules.h"

namespace engine {

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const CollisionRules& rules) : rules_(rules) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const CollisionRules& rules_;
};

}  // namespace engine
