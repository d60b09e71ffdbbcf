#pragma once
// Private to engine-physics: Bullet's ray or sweep against one body,
// answered again without the search when nothing it depends on has
// changed. A character standing still sweeps down onto the same floor from
// the same spot every step, and looks along the same rays.
//
// Bullet's answer is a function of the shapes, the poses, the collector's
// flags and the closest hit it holds going in, and nothing else: the memo
// keeps all of them bit for bit, with what Bullet handed the collector, and
// hands it the same. It keeps bodies that are one box, alone or as the one
// child of a compound (a box collider set off from its object), hit by a
// ray or swept by a capsule or a sphere; every other cast goes to Bullet as
// it is.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>

namespace engine {

class CastMemo {
 public:
  // Does what btCollisionWorld::objectQuerySingle does for `object`.
  void sweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, btCollisionObject& object,
             btCollisionWorld::ConvexResultCallback& result);
  // Does what btCollisionWorld::rayTestSingle does for `object`.
  void ray(const btTransform& from, const btTransform& to, btCollisionObject& object,
           btCollisionWorld::RayResultCallback& result);

  // Every input of a cast, bit for bit.
  using Key = std::array<std::uint32_t, 84>;
  // What Bullet handed the collector, if anything.
  struct Answer {
    bool reported = false;
    bool normalInWorldSpace = false;
    bool hasShapeInfo = false;
    btCollisionWorld::LocalShapeInfo shapeInfo{};
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    btScalar fraction = 0;
  };

 private:
  struct Entry {
    Key key{};
    bool used = false;
    Answer answer;
  };
  static constexpr std::size_t kSlots = 256;

  Entry& slotOf(const Key& key);
  // Replays the answer kept for `key` into `result`, or runs `cast` on a
  // recorder in front of it and keeps what it saw.
  template <class Recorder, class Callback, class Cast, class Replay>
  void answer(const Key& key, Callback& result, const Cast& cast, const Replay& replay);

  std::array<Entry, kSlots> entries_{};
};

}  // namespace engine
