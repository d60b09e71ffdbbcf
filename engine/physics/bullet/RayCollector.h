#pragma once
// Private to engine-physics: gathers the hits of a Bullet ray test, either
// the closest one or all of them in the order Bullet reports them. Shapes
// that contain the ray's start and the back faces of meshes are passed over.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/CastFilter.h"
#include "engine/physics/Hit.h"

namespace engine {

class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const CastFilter& filter, const btVector3& from, const btVector3& to, bool keepAll);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  // The closest hit first when not keeping all; empty when nothing was hit.
  const std::vector<Hit>& hits() const { return hits_; }

 private:
  CastFilter filter_;
  btVector3 from_;
  btVector3 to_;
  bool keepAll_;
  std::vector<Hit> hits_;
};

}  // namespace engine
