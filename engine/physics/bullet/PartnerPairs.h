#pragma once
// Private to engine-physics: the broadphase pairs of a moved body that is
// neither a trigger nor dynamic (a character, an agent, a door leaf). Such
// a body pairs only with triggers and dynamic bodies (PairFilter), so
// instead of Bullet's walk of both trees at every move, which finds every
// wall and character nearby only to reject them, its leaf is tested
// against those few partners' leaves. The filter keeps the same pairs as
// after the walk; their order in the cache differs, and so does Bullet's
// count of new candidates, which only sizes its sweep for stale pairs.
// Partners that move find such bodies by Bullet's own walk.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine {

class Body;

class PartnerPairs {
 public:
  explicit PartnerPairs(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}

  // The body entered or left the world.
  void entered(Body& body);
  void left(const Body& body);
  // Brings the body's box in the broadphase up to date, and its pairs.
  void moved(btCollisionWorld& world, Body& body);

 private:
  btDbvtBroadphase& broadphase_;
  // Triggers and dynamic bodies in the world, in the order they entered.
  std::vector<Body*> partners_;
};

}  // namespace engine
