/*
 * Receives the candidate hits of a Bullet convex sweep and keeps the nearest one that passes the
 * caller's options. Bullet asks needsCollision first, then hands hits to addSingleResult, which
 * either leaves the closest fraction as it was or lowers it and stores the hit. That fraction is
 * what narrows the rest of the sweep.
 */
#include "engine/physics/bullet/SweepCollector.h"

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/BulletMath.h"

namespace engine {

SweepCollector::SweepCollector(const CastFilter& filter, const SweepOptions& options, const btVector3& from,
                               const btVector3& to)
    : filter_(filter), options_(options), from_(from), to_(to) {}

bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
  return filter_.accepts(Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
}

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
  // A tie keeps the hit found first. Returning the unchanged fraction, here and below, means a
  // rejected shape does not hide one lying behind it.
  if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
  const Body& body = Body::of(result.m_hitCollisionObject);
  const btMatrix3x3& basis = body.object().getWorldTransform().getBasis();
  const int shape = body.shapes().shapeIndex(result.m_localShapeInfo);
  const btVector3 motion = to_ - from_;
  if (options_.skipContaining && body.contains(shape, from_)) return m_closestHitFraction;
  if (options_.skipStartTouching && result.m_hitFraction <= 0) return m_closestHitFraction;
  if (options_.frontFacesOnly) {
    const auto front = body.shapes().frontNormal(result.m_localShapeInfo);
    // The front normal is in the body's space, so it is rotated first. A floor facing (0,1,0) with
    // motion (0,-2,0) gives -2 and blocks; motion (0,2,0) gives 2 and passes.
    if (front && (basis * *front).dot(motion) >= 0) return m_closestHitFraction;
  }

  btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal : basis * result.m_hitNormalLocal;
  if (normal.fuzzyZero()) normal = -motion;
  if (normal.dot(motion) > 0) normal = -normal;
  Hit hit;
  hit.body = body.id();
  hit.shape = shape;
  hit.user = body.user();
  hit.point = toGlm(result.m_hitPointLocal);
  hit.normal = toGlm(normal.normalized());
  // The fraction runs along from_ to to_: 0.25 of a 4 unit sweep is a distance of 1.
  hit.distance = float(result.m_hitFraction * motion.length());
  hit_ = hit;
  m_closestHitFraction = result.m_hitFraction;
  return m_closestHitFraction;
}

}  // namespace engine
