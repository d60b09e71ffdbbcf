#pragma once
// Private to engine-physics: keeps the closest hit of a Bullet convex sweep.
#include <btBulletCollisionCommon.h>

#include <optional>

#include "engine/physics/CastFilter.h"
#include "engine/physics/Hit.h"

namespace engine {

struct SweepOptions {
  // Pass over shapes that contain the start of the sweep's centre.
  bool skipContaining = true;
  // Pass over shapes the swept shape already touches at its start.
  bool skipStartTouching = true;
  // Meshes block only from their front side.
  bool frontFacesOnly = true;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const CastFilter& filter, const SweepOptions& options, const btVector3& from, const btVector3& to);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

  const std::optional<Hit>& hit() const { return hit_; }

 private:
  CastFilter filter_;
  SweepOptions options_;
  btVector3 from_;
  btVector3 to_;
  std::optional<Hit> hit_;
};

}  // namespace engine
