/*
 * Finds the first thing a ray or a moving convex shape meets. The broadphase gathers the bodies
 * that pass the filter and whose boxes the cast crosses, each with the fraction at which its box
 * is entered. The exact tests then run in order of that fraction and stop once the next box begins
 * no nearer than the closest hit so far. The ray and the sweep share this path; the sweep also
 * grows the boxes by its shape and uses its own collector.
 */
#include "engine/physics/ClosestCast.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/RayCollector.h"

namespace engine {
namespace {

struct Candidate {
  // Where the cast enters the body's box, as a fraction of its length.
  btScalar fraction;
  btCollisionObject* object;
};

// Collects the bodies whose boxes, grown by the cast shape's box, the cast
// crosses.
class Candidates : public btBroadphaseRayCallback {
 public:
  Candidates(const CastFilter& filter, const btVector3& from, const btVector3& to, const btVector3& shapeMin,
             const btVector3& shapeMax)
      : filter_(filter), from_(from), shapeMin_(shapeMin), shapeMax_(shapeMax) {
    const btVector3 dir = to - from;
    for (int i = 0; i < 3; ++i) {
      // An axis the cast does not move along gets a huge inverse, which keeps the box test clear
      // of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Fractions of the whole cast, so the end lies at 1.
    m_lambda_max = 1;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.accepts(Body::of(object))) return true;
    // Growing the box lets the sweep be tested as a ray of the shape's centre: a body from 2 to 3
    // and a shape reaching 0.5 each way give 1.5 to 3.5.
    const btVector3 bounds[2] = {proxy->m_aabbMin - shapeMax_, proxy->m_aabbMax - shapeMin_};
    btScalar entry = 0;
    if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, entry, 0, 1)) {
      // A cast that starts inside the box has a negative entry, which counts as 0.
      found_.push_back({std::max(entry, btScalar(0)), object});
    }
    return true;
  }

  std::vector<Candidate>& nearestFirst() {
    std::stable_sort(found_.begin(), found_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    return found_;
  }

 private:
  const CastFilter& filter_;
  btVector3 from_;
  btVector3 shapeMin_;
  btVector3 shapeMax_;
  std::vector<Candidate> found_;
};

}  // namespace

std::optional<Hit> closestRay(btCollisionWorld& world, const CastFilter& filter, const btVector3& from,
                              const btVector3& to) {
  const btVector3 zero(0, 0, 0);
  Candidates candidates(filter, from, to, zero, zero);
  world.getBroadphase()->rayTest(from, to, candidates);
  RayCollector collector(filter, from, to, false);
  const btTransform fromPose(btQuaternion::getIdentity(), from);
  const btTransform toPose(btQuaternion::getIdentity(), to);
  for (const Candidate& c : candidates.nearestFirst()) {
    // With a hit at 0.3 and the next box entered at 0.4, neither that box nor a later one can hold
    // anything nearer.
    if (c.fraction >= collector.m_closestHitFraction) break;
    btCollisionWorld::rayTestSingle(fromPose, toPose, c.object, c.object->getCollisionShape(),
                                    c.object->getWorldTransform(), collector);
  }
  if (collector.hits().empty()) return std::nullopt;
  return collector.hits().front();
}

std::optional<Hit> closestSweep(btCollisionWorld& world, const btConvexShape& shape,
                                const btQuaternion& rotation, const CastFilter& filter,
                                const SweepOptions& options, const btVector3& from, const btVector3& to) {
  btVector3 shapeMin;
  btVector3 shapeMax;
  // The pose has no translation, so the bounds are relative to the shape's origin.
  shape.getAabb(btTransform(rotation), shapeMin, shapeMax);
  Candidates candidates(filter, from, to, shapeMin, shapeMax);
  world.getBroadphase()->rayTest(from, to, candidates, shapeMin, shapeMax);
  SweepCollector collector(filter, options, from, to);
  const btTransform fromPose(rotation, from);
  const btTransform toPose(rotation, to);
  for (const Candidate& c : candidates.nearestFirst()) {
    if (c.fraction >= collector.m_closestHitFraction) break;
    btCollisionWorld::objectQuerySingle(&shape, fromPose, toPose, c.object, c.object->getCollisionShape(),
                                        c.object->getWorldTransform(), collector, 0);
  }
  return collector.hit();
}

}  // namespace engine
