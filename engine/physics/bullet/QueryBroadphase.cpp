#include "engine/physics/bullet/QueryBroadphase.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/physics/bullet/Body.h"

namespace engine {
namespace {

// Until Bullet's own step has moved it, a body that moved or just came in
// is in the moving tree.
constexpr int kStillStage = btDbvtBroadphase::STAGECOUNT;
// Casts up to this long search the tree by the box they sweep.
constexpr btScalar kShortCast = 1;
// Past this many leaves the still tree's walk beats testing every leaf.
constexpr int kMostFlatLeaves = 128;
// An owner's region reaches this much further than asked, to serve its
// next moves too.
constexpr btScalar kOwnedRegionMargin = btScalar(0.25);
// Rebuilding the flat list pays off over several rays, not one: until this
// many rays asked for it since the tree changed, they walk the tree.
constexpr int kRaysBeforeRebuild = 16;

std::uint32_t layerBit(const btBroadphaseProxy* proxy) {
  return 1u << Body::of(static_cast<const btCollisionObject*>(proxy->m_clientObject)).layer();
}

bool isStill(const btBroadphaseProxy* proxy) { return static_cast<const btDbvtProxy*>(proxy)->stage == kStillStage; }

struct LayerCollector : btDbvt::ICollide {
  void Process(const btDbvtNode* leaf) override { layers |= layerBit(static_cast<const btDbvtProxy*>(leaf->data)); }
  std::uint32_t layers = 0;
};

struct ForwardLeaves : btDbvt::ICollide {
  explicit ForwardLeaves(btBroadphaseAabbCallback& callback) : callback(callback) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

template <class Leaf> struct GatherLeaves : btDbvt::ICollide {
  explicit GatherLeaves(std::vector<Leaf>& leaves) : leaves(leaves) {}
  void Process(const btDbvtNode* leaf) override {
    leaves.push_back({leaf->volume, static_cast<btDbvtProxy*>(leaf->data)});
  }
  std::vector<Leaf>& leaves;
};

}  // namespace

template <bool grown> void QueryBroadphase::crossSlabs(const Slab& x, const Slab& y, const Slab& z, float lambdaMax,
                                                       const std::uint32_t* layer, std::uint32_t layerMask,
                                                       unsigned char* __restrict crossed, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const float enter = std::max(std::max(x.enter<grown>(i), y.enter<grown>(i)), z.enter<grown>(i));
    const float leave = std::min(std::min(x.leave<grown>(i), y.leave<grown>(i)), z.leave<grown>(i));
    crossed[i] = (enter <= leave) & (enter < lambdaMax) & (leave > 0) & ((layer[i] & layerMask) != 0);
  }
}

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  movingLayers_ |= layerBit(proxy);
  treesChanged();
  return proxy;
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (isStill(proxy)) still_.stale = true;
  ownedRegions_.erase(proxy->m_clientObject);
  treesChanged();
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  // A body that stayed put leaves the still tree when it moves.
  if (isStill(proxy)) still_.stale = true;
  treesChanged();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (!isStill(proxy)) movingLayers_ |= layerBit(proxy);
}

void QueryBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Bullet re-balances the still tree a little at each step for as many
  // steps as it has leaves after bodies came to rest in it, then leaves it
  // alone: its count of steps left tells both.
  const int rebalancing = m_fixedleft;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  if (rebalancing > 0 || m_fixedleft > 0) still_.stale = true;
  treesChanged();
  LayerCollector collector;
  if (m_sets[0].m_root) btDbvt::enumLeaves(m_sets[0].m_root, collector);
  movingLayers_ = collector.layers;
}

void QueryBroadphase::treesChanged() { region_ = nullptr; }

void QueryBroadphase::rebuildStillLeaves() {
  std::vector<Leaf> order;
  order.reserve(std::size_t(m_sets[1].m_leaves));
  // The same depth-first order as Bullet's walks: the second child first.
  stack_.resize(0);
  if (m_sets[1].m_root) stack_.push_back(m_sets[1].m_root);
  while (stack_.size() > 0) {
    const btDbvtNode* node = stack_[stack_.size() - 1];
    stack_.pop_back();
    if (node->isinternal()) {
      stack_.push_back(node->childs[0]);
      stack_.push_back(node->childs[1]);
      continue;
    }
    order.push_back({node->volume, static_cast<btBroadphaseProxy*>(node->data)});
  }
  still_.stale = false;
  still_.raysWhileStale = 0;
  // Bullet's re-balancing mostly puts leaves back where they were.
  const auto same = [](const Leaf& a, const Leaf& b) {
    return a.proxy == b.proxy && a.box.Mins() == b.box.Mins() && a.box.Maxs() == b.box.Maxs();
  };
  if (std::equal(order.begin(), order.end(), stillOrder_.begin(), stillOrder_.end(), same)) return;
  ++stillVersion_;
  stillOrder_ = std::move(order);
  StillLeaves& s = still_;
  for (int a = 0; a < 3; ++a) {
    s.lo[a].clear();
    s.hi[a].clear();
  }
  s.layer.clear();
  for (const Leaf& leaf : stillOrder_) {
    for (int a = 0; a < 3; ++a) {
      s.lo[a].push_back(leaf.box.Mins()[a]);
      s.hi[a].push_back(leaf.box.Maxs()[a]);
    }
    s.layer.push_back(layerBit(leaf.proxy));
  }
  // Whole runs of eight leaves: the padding belongs to no layer, so no
  // query ever takes it.
  while (s.layer.size() % 8 != 0) {
    for (int a = 0; a < 3; ++a) {
      s.lo[a].push_back(0);
      s.hi[a].push_back(0);
    }
    s.layer.push_back(0);
  }
  s.crossed.resize(s.layer.size());
}

bool QueryBroadphase::refreshStillLeaves() {
  if (m_sets[1].m_leaves > kMostFlatLeaves) return false;
  if (still_.stale) rebuildStillLeaves();
  return true;
}

void QueryBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabbMin, const btVector3& aabbMax, std::uint32_t layerMask) {
  if ((to - from).length2() > kShortCast * kShortCast) {
    if (movingLayers_ & layerMask) {
      ForwardLeaves forward(callback);
      m_sets[0].rayTestInternal(m_sets[0].m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                                callback.m_lambda_max, aabbMin, aabbMax, stack_, forward);
    }
    if (flatListPays()) {
      longRay(from, callback, aabbMin, aabbMax, layerMask);
    } else {
      ForwardLeaves forward(callback);
      m_sets[1].rayTestInternal(m_sets[1].m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs,
                                callback.m_lambda_max, aabbMin, aabbMax, stack_, forward);
    }
    return;
  }
  // A step's sweep: the box it sweeps through finds its bodies with simpler
  // tests than the ray's slabs at every node.
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  forEachTouching(btDbvtVolume::FromMM(lo + aabbMin, hi + aabbMax), callback, layerMask);
}

QueryBroadphase::Slab QueryBroadphase::slab(int axis, const btBroadphaseRayCallback& callback, const btVector3& from,
                                            const btVector3& aabbMin, const btVector3& aabbMax) const {
  // The near planes grow by the cast shape's far side, the far planes by
  // its near side.
  const bool negative = callback.m_signs[axis] != 0;
  return Slab{negative ? still_.hi[axis].data() : still_.lo[axis].data(),
              negative ? still_.lo[axis].data() : still_.hi[axis].data(),
              negative ? aabbMin[axis] : aabbMax[axis],
              negative ? aabbMax[axis] : aabbMin[axis],
              from[axis],
              callback.m_rayDirectionInverse[axis]};
}

bool QueryBroadphase::flatListPays() {
  if (m_sets[1].m_leaves > kMostFlatLeaves) return false;
  if (!still_.stale) return true;
  if (++still_.raysWhileStale < kRaysBeforeRebuild) return false;
  rebuildStillLeaves();
  return true;
}

void QueryBroadphase::longRay(const btVector3& from, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
                              const btVector3& aabbMax, std::uint32_t layerMask) {
  // The slab test Bullet makes at each leaf (btRayAabb2), on all leaves at
  // once, with the same arithmetic.
  const Slab x = slab(0, callback, from, aabbMin, aabbMax);
  const Slab y = slab(1, callback, from, aabbMin, aabbMax);
  const Slab z = slab(2, callback, from, aabbMin, aabbMax);
  const float lambdaMax = callback.m_lambda_max;
  const std::uint32_t* layer = still_.layer.data();
  unsigned char* crossed = still_.crossed.data();
  const std::size_t padded = still_.layer.size();
  if (aabbMin.isZero() && aabbMax.isZero()) crossSlabs<false>(x, y, z, lambdaMax, layer, layerMask, crossed, padded);
  else crossSlabs<true>(x, y, z, lambdaMax, layer, layerMask, crossed, padded);
  // A long ray crosses few boxes: skip eight leaves at a time.
  for (std::size_t eight = 0; eight < padded; eight += 8) {
    std::uint64_t any;
    std::memcpy(&any, crossed + eight, sizeof any);
    if (any == 0) continue;
    // Padding is never crossed, so every crossed leaf is in the order.
    for (std::size_t i = eight; i < eight + 8; ++i)
      if (crossed[i]) callback.process(stillOrder_[i].proxy);
  }
}

void QueryBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                               std::uint32_t layerMask) {
  forEachTouching(btDbvtVolume::FromMM(aabbMin, aabbMax), callback, layerMask);
}

void QueryBroadphase::beginRegion(const btVector3& aabbMin, const btVector3& aabbMax, std::uint32_t layerMask,
                                  const void* owner) {
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // An owner's region holds still bodies only: it serves while the moving
  // tree holds none of the layers and the still tree has not changed.
  if (owner && !(movingLayers_ & layerMask) && refreshStillLeaves()) {
    Region& owned = ownedRegions_[owner];
    if (owned.stillVersion != stillVersion_ || owned.layerMask != layerMask || !owned.box.Contain(box)) {
      const btVector3 margin(kOwnedRegionMargin, kOwnedRegionMargin, kOwnedRegionMargin);
      gather(owned, btDbvtVolume::FromMM(aabbMin - margin, aabbMax + margin), layerMask);
      owned.stillVersion = stillVersion_;
    }
    region_ = &owned;
    return;
  }
  gather(moveRegion_, box, layerMask);
  region_ = &moveRegion_;
}

void QueryBroadphase::gather(Region& region, const btDbvtVolume& box, std::uint32_t layerMask) {
  region.box = box;
  region.layerMask = layerMask;
  region.leaves.clear();
  GatherLeaves<Leaf> gather(region.leaves);
  for (int set = (movingLayers_ & layerMask) ? 0 : 1; set < 2; ++set)
    m_sets[set].collideTVNoStackAlloc(m_sets[set].m_root, box, stack_, gather);
}

void QueryBroadphase::forEachTouching(const btDbvtVolume& box, btBroadphaseAabbCallback& callback,
                                      std::uint32_t layerMask) {
  // A leaf the box overlaps overlaps the region around it too, and the
  // region's leaves are in the walks' order.
  if (region_ && layerMask == region_->layerMask && region_->box.Contain(box)) {
    for (const Leaf& leaf : region_->leaves)
      if (Intersect(leaf.box, box)) callback.process(leaf.proxy);
    return;
  }
  ForwardLeaves forward(callback);
  for (int set = (movingLayers_ & layerMask) ? 0 : 1; set < 2; ++set)
    m_sets[set].collideTVNoStackAlloc(m_sets[set].m_root, box, stack_, forward);
}

}  // namespace engine
