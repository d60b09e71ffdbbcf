/*
 * Rejects a pair on the layer and ignore rules first, then on what the two bodies could produce.
 */
#include "engine/physics/bullet/PairFilter.h"

#include "engine/physics/bullet/Body.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxyA, btBroadphaseProxy* proxyB) const {
  const Body& a = Body::of(static_cast<const btCollisionObject*>(proxyA->m_clientObject));
  const Body& b = Body::of(static_cast<const btCollisionObject*>(proxyB->m_clientObject));
  if (!rules_.layersCollide(a.layer(), b.layer()) || rules_.ignored(a.id(), b.id())) return false;
  // Must come before the dynamic test, which would drop a trigger paired with a body that moves
  // without being dynamic.
  if (a.isTrigger() || b.isTrigger()) return a.canMove() || b.canMove();
  return a.isDynamic() || b.isDynamic();
}

}  // namespace engine
