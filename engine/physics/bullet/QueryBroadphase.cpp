#include "engine/physics/bullet/QueryBroadphase.h"

#include "engine/physics/bullet/Body.h"

namespace engine {
namespace {

// Until Bullet's own step has moved it, a body that moved or just came in
// is in the moving tree.
constexpr int kStillStage = btDbvtBroadphase::STAGECOUNT;
// Casts up to this long search the tree by the box they sweep.
constexpr btScalar kShortCast = 1;

std::uint32_t layerBit(const btBroadphaseProxy* proxy) {
  return 1u << Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)).layer();
}

struct LayerCollector : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override { layers |= layerBit(static_cast<const btDbvtProxy*>(leaf->data)); }
  std::uint32_t layers = 0;
};

struct ForwardLeaves : btDbvt::ICollide {
  explicit ForwardLeaves(btBroadphaseAabbCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  movingLayers_ |= layerBit(proxy);
  return proxy;
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (static_cast<btDbvtProxy*>(proxy)->stage != kStillStage) movingLayers_ |= layerBit(proxy);
}

void QueryBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  LayerCollector collector;
  if (m_sets[0].m_root) btDbvt::enumLeaves(m_sets[0].m_root, collector);
  movingLayers_ = collector.layers;
}

void QueryBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax, std::uint32_t layerMask) {
  const bool searchMoving = (movingLayers_ & layerMask) != 0;
  if ((to - from).length2() > kShortCast * kShortCast) {
    if (searchMoving) {
      btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
      return;
    }
    ForwardLeaves forward(callback);
    m_sets[1].rayTestInternal(m_sets[1].m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                              callback.m_lambda_max, aabbMin, aabbMax, stack_, forward);
    return;
  }
  // A step's sweep: the box it sweeps through finds its bodies with simpler
  // tests than the ray's slabs at every node.
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btDbvtVolume swept = btDbvtVolume::FromMM(lo + aabbMin, hi + aabbMax);
  ForwardLeaves forward(callback);
  for (int set = searchMoving ? 0 : 1; set < 2; ++set)
    m_sets[set].collideTVNoStackAlloc(m_sets[set].m_root, swept, stack_, forward);
}

void QueryBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                               std::uint32_t layerMask) {
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  ForwardLeaves forward(callback);
  for (int set = (movingLayers_ & layerMask) ? 0 : 1; set < 2; ++set)
    m_sets[set].collideTVNoStackAlloc(m_sets[set].m_root, box, stack_, forward);
}

}  // namespace engine
