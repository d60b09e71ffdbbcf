#pragma once
// Private to engine-physics: closest-hit ray and convex casts. Bullet's own
// casts test every body whose box the cast crosses, in tree order; these
// test them nearest box first and stop once the next box starts beyond the
// best hit, which spares most of the narrow-phase work in a furnished room.
#include <btBulletCollisionCommon.h>

#include <optional>

#include "engine/physics/CastFilter.h"
#include "engine/physics/Hit.h"
#include "engine/physics/bullet/SweepCollector.h"

namespace engine {

std::optional<Hit> closestRay(btCollisionWorld& world, const CastFilter& filter, const btVector3& from,
                              const btVector3& to);

// `shape` keeps `rotation` all along the sweep.
std::optional<Hit> closestSweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
                                const CastFilter& filter, const SweepOptions& options, const btVector3& from,
                                const btVector3& to);
// The same for a caller that keeps the shape's box: at `rotation` it
// reaches `extent` from the shape's centre either way.
std::optional<Hit> closestSweep(btCollisionWorld& world, const btConvexShape& shape, const btQuaternion& rotation,
                                const btVector3& extent, const CastFilter& filter, const SweepOptions& options,
                                const btVector3& from, const btVector3& to);

}  // namespace engine
