/*
 * Turns the hits Bullet reports along a ray into Hit records. Bullet asks needsCollision about a
 * body before testing its shape, and the fraction addSingleResult returns limits the rest of the
 * search. In closest mode that limit shrinks with each accepted hit; when keeping all it stays
 * put, so farther hits are still reported.
 */
#include "engine/physics/bullet/RayCollector.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/BulletMath.h"

namespace engine {

RayCollector::RayCollector(const CastFilter& filter, const btVector3& from, const btVector3& to, bool keepAll)
    : filter_(filter), from_(from), to_(to), keepAll_(keepAll) {
  // Bullet's back-face test uses the same front side as ours (the side
  // cross(v1 - v0, v2 - v0) points to).
  m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
  return filter_.accepts(Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
  const Body& body = Body::of(result.m_collisionObject);
  const int shape = body.shapes().shapeIndex(result.m_localShapeInfo);
  // Returning the unchanged fraction drops the hit without shortening the ray, so whatever lies
  // behind this shape can still be hit.
  if (body.contains(shape, from_)) return m_closestHitFraction;
  // On a tie the hit reported first stays.
  if (!keepAll_ && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;

  btVector3 normal = result.m_hitNormalLocal;
  if (!normalInWorldSpace) normal = body.object().getWorldTransform().getBasis() * normal;
  Hit hit;
  hit.body = body.id();
  hit.shape = shape;
  hit.user = body.user();
  hit.point = toGlm(from_.lerp(to_, result.m_hitFraction));
  hit.normal = toGlm(normal.normalized());
  // A fraction of 0.25 on a ray 8 units long gives a distance of 2.
  hit.distance = float(result.m_hitFraction * (to_ - from_).length());
  m_collisionObject = result.m_collisionObject;
  if (keepAll_) {
    hits_.push_back(hit);
    return m_closestHitFraction;
  }
  hits_.assign(1, hit);
  m_closestHitFraction = result.m_hitFraction;
  return m_closestHitFraction;
}

}  // namespace engine
