#pragma once
// Private to engine-physics: an exact overlap test for the pairs that
// triggers meet most (a walker's capsule or a sphere in a box zone). It
// answers without Bullet's general contact machinery, whose penetration
// step is costly while one shape stands inside the other.
#include <btBulletCollisionCommon.h>

#include <optional>

namespace engine {

// Whether the two objects' shapes touch or overlap; empty when a shape is
// neither a box, a capsule, a sphere nor a compound of those.
std::optional<bool> exactOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace engine
