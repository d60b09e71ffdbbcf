#pragma once
// Private to engine-physics: which trigger pairs touch, step after step.
// The broadphase only knows that bounding boxes overlap; each candidate is
// confirmed with an exact overlap test (Bullet's contact test where the
// shapes are not boxes, capsules or spheres), so begin and end follow the
// shapes.
// A pair of bodies that Bullet does not move keeps its answer until one of
// them is moved or reshaped: a door standing in its doorway's trigger is
// not tested again at every step.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/BodyId.h"
#include "engine/physics/TriggerEvents.h"

namespace engine {

class Body;

class TriggerTracker {
 public:
  // After a step: compares the pairs touching now with those before.
  void update(btCollisionWorld& world);
  // The body leaves the world: its overlaps end with the next update.
  void bodyLeaving(const Body& body);
  // The pairs the body is in now, sorted like the events.
  std::vector<TriggerPair> overlapsOf(BodyId body) const;
  const TriggerEvents& events() const { return events_; }

 private:
  struct Tested {
    BodyId a, b;
    unsigned revisionA, revisionB;
    bool touching;
  };
  static bool byIds(const Tested& x, const Tested& y);
  bool touching(btCollisionWorld& world, Body& a, Body& b);

  std::vector<TriggerPair> touching_;
  // The answers of the last update, by ids, and those of this one.
  std::vector<Tested> tested_;
  std::vector<Tested> testedNow_;
  std::vector<TriggerPair> pendingEnds_;
  TriggerEvents events_;
};

}  // namespace engine
