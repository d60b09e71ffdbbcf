#pragma once
// Private to engine-physics: Bullet's sweep of one convex shape against one
// body, answered again without the search when nothing it depends on has
// changed. A character standing still sweeps down onto the same floor from
// the same spot every step.
//
// Bullet's answer is a function of the two shapes, the poses and the
// closest hit the collector holds going in, and nothing else: the memo keeps
// all of them bit for bit, with what Bullet handed the collector, and hands
// it the same. It keeps bodies that are one box, alone or as the one child
// of a compound (a box collider set off from its object), swept by a
// capsule or a sphere; every other sweep goes to Bullet as it is.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace engine {

class SweepMemo {
 public:
  // Does what btCollisionWorld::objectQuerySingle does for `object`.
  void query(const btConvexShape& shape, const btTransform& from, const btTransform& to,
             btCollisionObject& object, btCollisionWorld::ConvexResultCallback& result);

 private:
  // Every input of the sweep, bit for bit.
  using Key = std::array<std::uint32_t, 84>;
  struct Entry {
    Key key{};
    bool used = false;
    // What Bullet handed the collector, if anything.
    bool reported = false;
    bool normalInWorldSpace = false;
    bool hasShapeInfo = false;
    btCollisionWorld::LocalShapeInfo shapeInfo{};
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    btScalar fraction = 0;
  };
  static constexpr std::size_t kSlots = 64;

  static bool keyOf(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                    const btCollisionObject& object, btScalar closest, Key& key);
  static std::size_t slotOf(const Key& key);

  std::array<Entry, kSlots> entries_{};
};

}  // namespace engine
