#pragma once
// Private to engine-physics: a quick proof that a capsule keeps clear of a
// box, which spares a character's start-of-move overlap test the general
// contact search against the walls and the floor it walks beside.
#include <btBulletCollisionCommon.h>

namespace engine {

// True when the capsule at `pose` stays more than `clearance` away from
// the box that `object` holds as its only shape; false when they may come
// closer, or `object` holds some other shape.
bool clearOfBox(const btCapsuleShape& capsule, const btTransform& pose, const btCollisionObject& object,
                btScalar clearance);

}  // namespace engine
