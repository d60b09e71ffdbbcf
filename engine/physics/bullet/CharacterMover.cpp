#include "engine/physics/bullet/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/bullet/Body.h"
#include "engine/physics/bullet/CapsuleClearance.h"
#include "engine/physics/bullet/ClosestCast.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/bullet/QueryBroadphase.h"

namespace engine {
namespace {

const btVector3 kUp(0, 1, 0);
// A surface at most 45 degrees steep can be stood on.
const btScalar kWalkable = btScalar(0.7071);
constexpr int kSlideIterations = 4;
constexpr int kDepenetrateIterations = 4;

btVector3 capsuleCenter(const Body& body) {
  btVector3 center(0, 0, 0);
  body.shapes().capsule(0, center);
  return center;
}

btCapsuleShape capsuleOf(const Body& body) {
  btVector3 center;
  const btCapsuleShape* capsule = body.shapes().capsule(0, center);
  return btCapsuleShape(capsule->getRadius(), 2 * capsule->getHalfHeight());
}

// Deepest penetration of the probe into anything, as the push that frees it.
struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const CastFilter& filter, const btCollisionObject& probe) : filter(filter), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.accepts(Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar depth = -point.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    // The normal points from the second object to the first.
    push = a->getCollisionObject() == &probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    return 0;
  }
  const CastFilter& filter;
  const btCollisionObject& probe;
  btScalar deepest = 0;
  btVector3 push{0, 0, 0};
};

// The bodies the filter accepts whose boxes overlap a box.
struct Touching : btBroadphaseAabbCallback {
  explicit Touching(const CastFilter& filter) : filter(filter) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (filter.accepts(Body::of(object))) found.push_back(object);
    return true;
  }
  const CastFilter& filter;
  std::vector<btCollisionObject*> found;
};

// Bullet's contactTest, asking the broadphase for the filter's layers only
// and passing over the boxes the capsule probe keeps clear of.
void contactTest(btCollisionWorld& world, const CastFilter& filter, btCollisionObject& probe,
                 const btCapsuleShape& capsule, const btVector3& extent,
                 btCollisionWorld::ContactResultCallback& result) {
  const btVector3& centre = probe.getWorldTransform().getOrigin();
  const btVector3 lo = centre - extent, hi = centre + extent;
  Touching touching(filter);
  if (auto* layered = QueryBroadphase::of(world.getBroadphase())) layered->aabbTest(lo, hi, touching, filter.layerMask);
  else world.getBroadphase()->aabbTest(lo, hi, touching);
  for (btCollisionObject* object : touching.found) {
    if (clearOfBox(capsule, probe.getWorldTransform(), btVector3(0, 0, 0), *object, kSureClearance)) continue;
    world.contactPairTest(&probe, object, result);
  }
}

// How far past its own reach a move's queries may look: room for the push
// out of what the capsule starts in.
constexpr btScalar kRegionSlack = btScalar(0.05);

// The queries of one move stay near its start: the broadphase gathers what
// lies around once, for the length of the move.
class MoveRegion {
 public:
  MoveRegion(btCollisionWorld& world, const btVector3& centre, const btVector3& extent, btScalar reach,
             std::uint32_t layerMask, const Body& mover)
      : broadphase_(QueryBroadphase::of(world.getBroadphase())) {
    if (!broadphase_) return;
    const btVector3 grow(reach, reach, reach);
    broadphase_->beginRegion((centre - extent) - grow, (centre + extent) + grow, layerMask, &mover.object());
  }
  ~MoveRegion() {
    if (broadphase_) broadphase_->endRegion();
  }
  MoveRegion(const MoveRegion&) = delete;
  MoveRegion& operator=(const MoveRegion&) = delete;

 private:
  QueryBroadphase* broadphase_;
};

}  // namespace

CharacterMover::CharacterMover(btCollisionWorld& world, const CollisionRules& rules, const Body& body)
    : world_(world),
      rules_(rules),
      body_(body),
      rotation_(body.object().getWorldTransform().getRotation()),
      shape_(capsuleOf(body)) {
  probe_.setCollisionShape(&shape_);
  offset_ = quatRotate(rotation_, capsuleCenter(body));
  // The box Bullet gives the capsule at any centre is that centre plus and
  // minus this.
  btVector3 lo;
  shape_.getAabb(btTransform(rotation_), lo, extent_);
}

void CharacterMover::followRotation() {
  const btQuaternion rotation = body_.object().getWorldTransform().getRotation();
  if (rotation == rotation_) return;
  rotation_ = rotation;
  offset_ = quatRotate(rotation_, capsuleCenter(body_));
  btVector3 lo;
  shape_.getAabb(btTransform(rotation_), lo, extent_);
}

MoveResult CharacterMover::move(const btVector3& displacement, float stepOffset, float skinWidth) {
  skin_ = skinWidth;
  followRotation();
  const btVector3 origin = body_.object().getWorldTransform().getOrigin() + offset_;
  const btScalar reach = btFabs(displacement.x()) + btFabs(displacement.y()) + btFabs(displacement.z()) + stepOffset +
                         2 * skin_ + kRegionSlack;
  const MoveRegion region(world_, origin, extent_, reach, rules_.layerMask(body_.layer()), body_);
  const btVector3 start = depenetrate(origin);
  MoveResult plain;
  attempt(start, displacement, 0, plain);
  if (!plain.hitWall || stepOffset <= 0) return plain;
  // Blocked: try again lifted by the step, and keep that only when it
  // really climbed onto something.
  MoveResult stepped;
  const bool climbed = attempt(start, displacement, stepOffset, stepped) &&
                       stepped.newPosition.y > plain.newPosition.y + skin_ / 2;
  return climbed ? stepped : plain;
}

bool CharacterMover::attempt(btVector3 center, const btVector3& displacement, btScalar step, MoveResult& result) const {
  const btScalar feet = center.y() - shape_.getHalfHeight() - shape_.getRadius();
  const btScalar rise = std::max(displacement.y(), btScalar(0));
  const btScalar fall = std::max(-displacement.y(), btScalar(0));

  const btScalar lifted = advance(center, kUp, rise + step, nullptr);
  center = slide(center, btVector3(displacement.x(), 0, displacement.z()), result);
  const btScalar down = std::max(lifted - rise, btScalar(0)) + fall;
  // Reaching a little further than the move finds the ground the capsule
  // rests on a skin width above.
  const btScalar reach = displacement.y() > 0 ? down : down + skin_;
  std::optional<Contact> ground;
  btVector3 probe = center;
  // Closer than a skin width to the ground, it rises back to that gap.
  const btScalar descent = advance(probe, -kUp, reach, &ground, -skin_);
  // A lifted capsule that comes down on something higher than the step
  // (the edge of a ledge, caught by its round bottom) has not stepped.
  if (step > 0 && ground && ground->point.y() > feet + step + skin_) return false;
  center -= kUp * std::min(down, descent);
  result.grounded = displacement.y() <= 0 && ground && ground->normal.y() > kWalkable;
  result.newPosition = glm::vec3(center.x() - offset_.x(), center.y() - offset_.y(), center.z() - offset_.z());
  return true;
}

std::optional<CharacterMover::Contact> CharacterMover::sweep(const btVector3& from, const btVector3& motion) const {
  if (motion.fuzzyZero()) return std::nullopt;
  const CastFilter filter{rules_.layerMask(body_.layer()), false, &body_, &rules_};
  const SweepOptions options{false, false, false};
  const std::optional<Hit> found = closestSweep(world_, shape_, rotation_, extent_, filter, options, from,
                                                from + motion);
  if (!found) return std::nullopt;
  const Hit& hit = *found;
  return Contact{hit.distance, btVector3(hit.normal.x, hit.normal.y, hit.normal.z),
                 btVector3(hit.point.x, hit.point.y, hit.point.z)};
}

btScalar CharacterMover::advance(btVector3& center, const btVector3& dir, btScalar distance,
                                 std::optional<Contact>* contact, btScalar backOff) const {
  if (distance <= 0) return 0;
  // Sweeping a skin width further keeps that gap to a surface the move
  // would end just short of.
  const std::optional<Contact> hit = sweep(center, dir * (distance + skin_));
  if (contact) *contact = hit;
  btScalar travel = distance;
  if (hit) {
    // Stop where the gap along the surface normal is one skin width.
    const btScalar facing = std::max(-dir.dot(hit->normal), btScalar(0.05));
    travel = std::clamp(hit->distance - skin_ / facing, backOff, distance);
  }
  center += dir * travel;
  return travel;
}

btVector3 CharacterMover::slide(btVector3 center, btVector3 motion, MoveResult& result) const {
  for (int i = 0; i < kSlideIterations && !motion.fuzzyZero(); ++i) {
    const btScalar length = motion.length();
    const btVector3 dir = motion / length;
    std::optional<Contact> hit;
    const btScalar travel = advance(center, dir, length, &hit);
    if (!hit) break;
    btVector3 normal = hit->normal;
    if (normal.y() <= kWalkable) {
      // Too steep to walk up: it blocks like an upright wall, so the
      // capsule's round bottom cannot ride up an edge.
      result.hitWall = result.hitWall || normal.y() >= -kWalkable;
      normal.setY(0);
      if (normal.fuzzyZero()) break;
      normal.normalize();
    }
    motion = dir * (length - travel);
    motion -= normal * motion.dot(normal);
  }
  return center;
}

btVector3 CharacterMover::depenetrate(btVector3 center) {
  const CastFilter filter{rules_.layerMask(body_.layer()), false, &body_, &rules_};
  for (int i = 0; i < kDepenetrateIterations; ++i) {
    probe_.setWorldTransform(btTransform(rotation_, center));
    Overlaps overlaps(filter, probe_);
    contactTest(world_, filter, probe_, shape_, extent_, overlaps);
    if (overlaps.deepest <= 0) break;
    center += overlaps.push * (overlaps.deepest + skin_);
  }
  return center;
}

}  // namespace engine
