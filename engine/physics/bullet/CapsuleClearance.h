#pragma once
// Private to engine-physics: a quick proof that a capsule keeps clear of a
// box, standing or swept along a straight line, which spares a character's
// overlap test and sweeps Bullet's general search against the walls and
// the floor it walks beside.
#include <btBulletCollisionCommon.h>

namespace engine {

// A capsule this far from a box can neither overlap it nor, swept, hit it,
// whatever the rounding of Bullet's contact search and casts (a cast stops
// a millimetre short); a character keeps a skin width, 2 cm by default, away.
constexpr btScalar kSureClearance = btScalar(0.002);

// True when the capsule, from `pose` and moved on by `motion` without
// turning, stays more than `clearance` away from the box that `object`
// holds as its only shape (alone or as the one child of a compound); false
// when they may come closer, or `object` holds some other shape.
bool clearOfBox(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& motion,
                const btCollisionObject& object, btScalar clearance);

}  // namespace engine
