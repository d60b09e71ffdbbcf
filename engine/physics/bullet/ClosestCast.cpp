#include "engine/physics/bullet/ClosestCast.h"

#include <algorithm>
#include <vector>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/CapsuleClearance.h"
#include "engine/physics/bullet/CastMemo.h"
#include "engine/physics/bullet/QueryBroadphase.h"
#include "engine/physics/bullet/RayCollector.h"

namespace engine {
namespace {

struct Candidate {
  // Where the cast enters the body's box, as a fraction of its length.
  btScalar fraction;
  btCollisionObject* object;
};

// Casts on one thread run one after another, so they share one list of
// candidates instead of allocating their own every time.
std::vector<Candidate>& sharedCandidateList() {
  thread_local std::vector<Candidate> list;
  list.clear();
  return list;
}

// The memo keeps every input of each cast it answers, the bodies' poses
// and shapes included, so one memo serves every world on the thread.
CastMemo& sharedCastMemo() {
  thread_local CastMemo memo;
  return memo;
}

// Collects the bodies whose boxes, grown by the cast shape's box, the cast
// crosses.
class Candidates : public btBroadphaseRayCallback {
 public:
  Candidates(const CastFilter& filter, const btVector3& from, const btVector3& to, const btVector3& shapeMin,
             const btVector3& shapeMax)
      : filter_(filter), from_(from), shapeMin_(shapeMin), shapeMax_(shapeMax), found_(sharedCandidateList()) {
    const btVector3 dir = to - from;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // Fractions of the whole cast, so the end lies at 1.
    m_lambda_max = 1;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.accepts(Body::of(object))) return true;
    const btVector3 bounds[2] = {proxy->m_aabbMin - shapeMax_, proxy->m_aabbMax - shapeMin_};
    btScalar entry = 0;
    if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, entry, 0, 1)) {
      found_.push_back({std::max(entry, btScalar(0)), object});
    }
    return true;
  }

  std::vector<Candidate>& nearestFirst() {
    if (found_.size() > 1)
      std::stable_sort(found_.begin(), found_.end(),
                       [](const Candidate& a, const Candidate& b) { return a.fraction < b.fraction; });
    return found_;
  }

 private:
  const CastFilter& filter_;
  btVector3 from_;
  btVector3 shapeMin_;
  btVector3 shapeMax_;
  std::vector<Candidate>& found_;
};

// Our broadphase can leave out the bodies that the filter's layers rule out.
void findCandidates(btCollisionWorld& world, const CastFilter& filter, const btVector3& from, const btVector3& to,
                    Candidates& candidates, const btVector3& shapeMin, const btVector3& shapeMax) {
  btBroadphaseInterface* broadphase = world.getBroadphase();
  if (auto* layered = QueryBroadphase::of(broadphase))
    layered->rayTest(from, to, candidates, shapeMin, shapeMax, filter.layerMask);
  else broadphase->rayTest(from, to, candidates, shapeMin, shapeMax);
}

// A ray and a body that is one box: the box's slabs give the exact entry
// much faster than Bullet's general convex cast. False when the ray starts
// inside the box or the body is some other shape: Bullet decides those.
bool rayIntoBox(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                btCollisionWorld::RayResultCallback& result) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& pose = object.getWorldTransform();
  const btVector3 start = pose.invXform(from);
  const btVector3 delta = pose.invXform(to) - start;
  btScalar enter = 0, leave = 1;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(delta[i]) < SIMD_EPSILON) {
      if (btFabs(start[i]) > half[i]) return true;
      continue;
    }
    btScalar near = (-half[i] - start[i]) / delta[i], far = (half[i] - start[i]) / delta[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      face = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return true;
  }
  if (face < 0) return false;
  if (enter >= result.m_closestHitFraction) return true;
  btVector3 normal(0, 0, 0);
  normal[face] = delta[face] > 0 ? -1 : 1;
  btCollisionWorld::LocalRayResult hit(&object, nullptr, pose.getBasis() * normal, enter);
  result.addSingleResult(hit, true);
  return true;
}

// The sweep, with the shape's box at `rotation` around its centre.
std::optional<Hit> sweepWithin(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
                               const btVector3& shapeMin, const btVector3& shapeMax, const CastFilter& filter,
                               const SweepOptions& options, const btVector3& from, const btVector3& to) {
  Candidates candidates(filter, from, to, shapeMin, shapeMax);
  findCandidates(world, filter, from, to, candidates, shapeMin, shapeMax);
  SweepCollector collector(filter, options, from, to);
  const btTransform fromPose(rotation, from);
  const btTransform toPose(rotation, to);
  // A capsule passes by the boxes it is proven clear of all along the
  // sweep: they could not have stopped it.
  const auto* capsule = shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE ? static_cast<const btCapsuleShape*>(&shape)
                                                                        : nullptr;
  CastMemo& memo = sharedCastMemo();
  for (const Candidate& c : candidates.nearestFirst()) {
    if (c.fraction >= collector.m_closestHitFraction) break;
    if (capsule && clearOfBox(*capsule, fromPose, to - from, *c.object, kSureClearance)) continue;
    memo.sweep(shape, fromPose, toPose, *c.object, collector);
  }
  return collector.hit();
}

}  // namespace

std::optional<Hit> closestRay(btCollisionWorld& world, const CastFilter& filter, const btVector3& from,
                              const btVector3& to) {
  const btVector3 zero(0, 0, 0);
  Candidates candidates(filter, from, to, zero, zero);
  findCandidates(world, filter, from, to, candidates, zero, zero);
  RayCollector collector(filter, from, to, false);
  const btTransform fromPose(btQuaternion::getIdentity(), from);
  const btTransform toPose(btQuaternion::getIdentity(), to);
  CastMemo& memo = sharedCastMemo();
  for (const Candidate& c : candidates.nearestFirst()) {
    if (c.fraction >= collector.m_closestHitFraction) break;
    if (rayIntoBox(*c.object, from, to, collector)) continue;
    memo.ray(fromPose, toPose, *c.object, collector);
  }
  if (collector.hits().empty()) return std::nullopt;
  return collector.hits().front();
}

std::optional<Hit> closestSweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
                                const CastFilter& filter, const SweepOptions& options, const btVector3& from,
                                const btVector3& to) {
  btVector3 shapeMin;
  btVector3 shapeMax;
  shape.getAabb(btTransform(rotation), shapeMin, shapeMax);
  return sweepWithin(world, shape, rotation, shapeMin, shapeMax, filter, options, from, to);
}

std::optional<Hit> closestSweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
                                const btVector3& extent, const CastFilter& filter, const SweepOptions& options,
                                const btVector3& from, const btVector3& to) {
  return sweepWithin(world, shape, rotation, -extent, extent, filter, options, from, to);
}

}  // namespace engine
