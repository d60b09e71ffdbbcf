#pragma once
// Private to engine-physics: Bullet's two-tree broadphase (a tree of the
// bodies that moved lately and one of those that stay put) that also keeps
// which layers the moving tree may hold. A cast that can hit none of them
// searches the still tree only: a walking crowd no longer slows down the
// rays and sweeps cast against the house around it.
//
// Two shortcuts give the callbacks exactly the bodies, in exactly the order,
// that the trees' own walks would:
// - Long rays test the still tree's leaves as one flat list (kept in the
//   order the tree's walks meet them): a long ray's walk visits much of a
//   house's tree, and a few dozen boxes tested side by side cost less than
//   its nodes.
// - A region: the bodies whose boxes overlap it are gathered once, and a
//   box query inside it tests only those. A character's move makes several
//   small queries around the same spot.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class QueryBroadphase final : public btDbvtBroadphase {
 public:
  // The broadphase as ours, or null when a world has another kind. Cheaper
  // than a dynamic_cast, which casts and sweeps would make on every call.
  static QueryBroadphase* of(btBroadphaseInterface* broadphase) {
    return typeid(*broadphase) == typeid(QueryBroadphase) ? static_cast<QueryBroadphase*>(broadphase) : nullptr;
  }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  // Moves bodies that stayed put to the still tree, then takes stock of
  // the layers left in the moving one.
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // The plain queries stay as Bullet has them.
  using btDbvtBroadphase::aabbTest;
  using btDbvtBroadphase::rayTest;

  // Like rayTest, for a cast that hits bodies of `layerMask` only. It may
  // also report bodies of other layers and bodies whose box the cast
  // misses: the callback tests each body it is given.
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
               const btVector3& aabbMax, std::uint32_t layerMask);
  // Like aabbTest, for a query of bodies of `layerMask` only; it may also
  // report bodies of other layers.
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback,
                std::uint32_t layerMask);

  // Box queries of `layerMask` inside the box test only what it overlaps,
  // until the next region, endRegion or any change to the trees. An owner
  // (the moving body) keeps a somewhat larger region of still bodies from
  // one call to the next while the still tree stays as it was.
  void beginRegion(const btVector3& aabbMin, const btVector3& aabbMax, std::uint32_t layerMask,
                   const void* owner = nullptr);
  void endRegion() { region_ = nullptr; }

 private:
  // A leaf as the walks test it: its box in the tree and its body.
  struct Leaf {
    btDbvtVolume box;
    btBroadphaseProxy* proxy;
  };
  // The still tree's leaves, side by side, with their boxes' corners, in
  // stillOrder_'s order and padded to whole runs of eight.
  struct StillLeaves {
    std::vector<float> lo[3];
    std::vector<float> hi[3];
    std::vector<std::uint32_t> layer;
    std::vector<unsigned char> crossed;
    bool stale = true;
    int raysWhileStale = 0;
  };
  // One axis of a ray's slab test: where the ray enters and leaves the
  // still leaves' slabs, as fractions of its length.
  struct Slab {
    const float* enterPlane;
    const float* leavePlane;
    float enterGrow, leaveGrow, start, inverse;
    // A ray's planes do not grow: the same numbers, two steps fewer.
    template <bool grown> float enter(std::size_t i) const {
      return ((grown ? enterPlane[i] - enterGrow : enterPlane[i]) - start) * inverse;
    }
    template <bool grown> float leave(std::size_t i) const {
      return ((grown ? leavePlane[i] - leaveGrow : leavePlane[i]) - start) * inverse;
    }
  };
  struct Region {
    btDbvtVolume box;
    std::uint32_t layerMask = 0;
    // For an owner's region: the still tree it was gathered from.
    unsigned stillVersion = 0;
    std::vector<Leaf> leaves;
  };

  void treesChanged();
  void rebuildStillLeaves();
  // Brings the flat list up to date; false when the still tree is too big
  // to keep one.
  bool refreshStillLeaves();
  void gather(Region& region, const btDbvtVolume& box, std::uint32_t layerMask);
  Slab slab(int axis, const btBroadphaseRayCallback& callback, const btVector3& from, const btVector3& aabbMin,
            const btVector3& aabbMax) const;
  // Whether this long ray should test the flat list (rebuilding it first
  // when it is due) rather than walk the still tree.
  bool flatListPays();
  // Which of `count` leaves a ray crosses, tested side by side: the same
  // arithmetic as Bullet's slab test, written so the compiler can run it
  // on several leaves at once.
  template <bool grown> static void crossSlabs(const Slab& x, const Slab& y, const Slab& z, float lambdaMax,
                                               const std::uint32_t* layer, std::uint32_t layerMask,
                                               unsigned char* __restrict crossed, std::size_t count);
  void longRay(const btVector3& from, btBroadphaseRayCallback& callback, const btVector3& aabbMin,
               const btVector3& aabbMax, std::uint32_t layerMask);
  // Hands the callback the bodies whose boxes overlap `box`, those of the
  // moving tree first, as the trees' own walks would.
  void forEachTouching(const btDbvtVolume& box, btBroadphaseAabbCallback& callback, std::uint32_t layerMask);

  // Every layer of a body in the moving tree is in here (and maybe more).
  std::uint32_t movingLayers_ = 0;
  btAlignedObjectArray<const btDbvtNode*> stack_;
  StillLeaves still_;
  // The still leaves in the walks' order, and how often that order or a
  // box in it has changed.
  std::vector<Leaf> stillOrder_;
  unsigned stillVersion_ = 1;
  Region moveRegion_;
  std::unordered_map<const void*, Region> ownedRegions_;
  // The region queries use now, if any.
  const Region* region_ = nullptr;
};

}  // namespace engine
