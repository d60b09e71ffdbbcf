/*
 * Works out where a capsule ends up when pushed through the collision world, without moving the
 * body itself. move first frees the capsule from overlaps, then lifts it, slides it sideways and
 * lowers it again, which carries it over steps. These three motions go through advance, which
 * sweeps the capsule and stops it short of what it hits. The work is done on the capsule's centre
 * and turned back into the object's origin at the end.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Body.h"
#include "engine/physics/CollisionRules.h"
#include "engine/physics/SweepCollector.h"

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
    // Bullet takes the length between the cap centres, not the full height: a capsule 2 high with
    // radius 0.5 has a half height of 0.5 and passes 1.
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
        // deepest starts at 0, so contacts that merely come near, with a positive distance, are
        // skipped.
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

}  // namespace

// offset_ is computed from rotation_, and members initialise in declaration order, so the class
// must declare rotation_ first.
CharacterMover::CharacterMover(btCollisionWorld& world, const CollisionRules& rules, const Body& body,
                               float skinWidth)
    : world_(world),
      rules_(rules),
      body_(body),
      skin_(skinWidth),
      rotation_(body.object().getWorldTransform().getRotation()),
      offset_(quatRotate(rotation_, capsuleCenter(body))),
      shape_(capsuleOf(body)) {}

MoveResult CharacterMover::move(const btVector3& displacement, float stepOffset) {
    MoveResult result;
    btVector3 center = depenetrate(body_.object().getWorldTransform().getOrigin() + offset_);
    const btVector3 side(displacement.x(), 0, displacement.z());
    const btScalar rise = std::max(displacement.y(), btScalar(0));
    const btScalar fall = std::max(-displacement.y(), btScalar(0));
    // Without sideways motion there is no step to climb, so the capsule is not lifted.
    const btScalar step = side.fuzzyZero() ? 0 : stepOffset;

    const btScalar lifted = advance(center, kUp, rise + step, nullptr);
    center = slide(center, side, result);
    // Takes back the lift that was for the step only. With a step of 0.3 and a y of -0.1 in free
    // air, lifted is 0.3 and down 0.4, a net fall of 0.1. Under a low ceiling lifted is smaller,
    // and so is the way back.
    const btScalar down = std::max(lifted - rise, btScalar(0)) + fall;
    // Reaching a little further than the move finds the ground the capsule
    // rests on a skin width above.
    const btScalar reach = displacement.y() > 0 ? down : down + 2 * skin_;
    std::optional<Contact> ground;
    btVector3 probe = center;
    // A copy makes the longer reach, so that looking for ground does not pull the capsule down
    // further than down allows.
    advance(probe, -kUp, reach, &ground);
    center -= kUp * std::min(down, (center - probe).length());
    // A rising capsule is never grounded, even if it touches a floor on the way down from its
    // step.
    result.grounded = displacement.y() <= 0 && ground && ground->normal.y() > kWalkable;
    result.newPosition = glm::vec3(center.x() - offset_.x(), center.y() - offset_.y(), center.z() - offset_.z());
    return result;
}

std::optional<CharacterMover::Contact> CharacterMover::sweep(const btVector3& from,
                                                             const btVector3& motion) const {
    if (motion.fuzzyZero()) return std::nullopt;
    const CastFilter filter{rules_.layerMask(body_.layer()), false, &body_, &rules_};
    const SweepOptions options{false, false, false};
    const btVector3 to = from + motion;
    SweepCollector collector(filter, options, from, to);
    world_.convexSweepTest(&shape_, btTransform(rotation_, from), btTransform(rotation_, to), collector);
    if (!collector.hit()) return std::nullopt;
    const Hit& hit = *collector.hit();
    return Contact{hit.distance, btVector3(hit.normal.x, hit.normal.y, hit.normal.z)};
}

btScalar CharacterMover::advance(btVector3& center, const btVector3& dir, btScalar distance,
                                 std::optional<Contact>* contact) const {
    if (distance <= 0) return 0;
    const std::optional<Contact> hit = sweep(center, dir * distance);
    if (contact) *contact = hit;
    btScalar travel = distance;
    if (hit) {
        // Stop where the gap along the surface normal is one skin width.
        const btScalar facing = std::max(-dir.dot(hit->normal), btScalar(0.05));
        // With a skin of 0.02 and a hit at 1.0, a head-on surface gives 0.98, and one with facing
        // 0.5 gives 0.96. A hit nearer than the skin gives 0, never a step back.
        travel = std::clamp(hit->distance - skin_ / facing, btScalar(0), distance);
    }
    center += dir * travel;
    return travel;
}

btVector3 CharacterMover::slide(btVector3 center, btVector3 motion, MoveResult& result) const {
    std::optional<btVector3> previous;
    // Motion left over after the last round is dropped. The zero test also protects the division
    // by length.
    for (int i = 0; i < kSlideIterations && !motion.fuzzyZero(); ++i) {
        const btScalar length = motion.length();
        const btVector3 dir = motion / length;
        std::optional<Contact> hit;
        const btScalar travel = advance(center, dir, length, &hit);
        if (!hit) break;
        // Floors and flat ceilings do not count as walls, since their normals are close to
        // vertical.
        if (std::abs(hit->normal.y()) <= kWalkable) result.hitWall = true;
        btVector3 rest = dir * (length - travel);
        // Removes the part that points into the surface: a rest of (1, 0, 1) against the normal
        // (-1, 0, 0) becomes (0, 0, 1).
        rest -= hit->normal * rest.dot(hit->normal);
        // Pressed into a corner: only the crease of the two surfaces is free.
        if (previous && rest.dot(*previous) < 0) {
            btVector3 crease = previous->cross(hit->normal);
            // Parallel normals have no crease, so the motion ends there.
            rest = crease.fuzzyZero() ? btVector3(0, 0, 0) : crease.normalized() * rest.dot(crease.normalized());
        }
        previous = hit->normal;
        motion = rest;
    }
    return center;
}

btVector3 CharacterMover::depenetrate(btVector3 center) {
    const CastFilter filter{rules_.layerMask(body_.layer()), false, &body_, &rules_};
    btCollisionObject probe;
    probe.setCollisionShape(&shape_);
    // One push can drive the capsule into something else, so the test is repeated. After the last
    // round the centre is returned even if an overlap remains.
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        probe.setWorldTransform(btTransform(rotation_, center));
        // Made anew each round so that deepest starts from 0 again.
        Overlaps overlaps(filter, probe);
        world_.contactTest(&probe, overlaps);
        if (overlaps.deepest <= 0) break;
        center += overlaps.push * (overlaps.deepest + skin_);
    }
    return center;
}

}  // namespace engine
