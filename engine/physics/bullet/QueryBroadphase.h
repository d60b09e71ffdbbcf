#pragma once
// Private to engine-physics: Bullet's two-tree broadphase (a tree of the
// bodies that moved lately and one of those that stay put) that also keeps
// which layers the moving tree may hold. A cast that can hit none of them
// searches the still tree only: a walking crowd no longer slows down the
// rays and sweeps cast against the house around it.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace engine {

class QueryBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // Moves bodies that stayed put to the still tree, then takes stock of
  // the layers left in the moving one.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  using btDbvtBroadphase::aabbTest;
  using btDbvtBroadphase::rayTest;
  // Like rayTest, for a cast that hits bodies of `layerMask` only. It may
  // also report bodies of other layers and, for a short cast, bodies whose
  // box the cast misses: the callback tests each body it is given.
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin, const btVector3& aabbMax, std::uint32_t layerMask);
  // Like aabbTest, for a query of bodies of `layerMask` only; it may also
  // report bodies of other layers.
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                std::uint32_t layerMask);

 private:
  // Every layer of a body in the moving tree is in here (and maybe more).
  std::uint32_t movingLayers_ = 0;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace engine
