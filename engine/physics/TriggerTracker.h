#pragma once
// Private to engine-physics: which trigger pairs touch, step after step.
// The broadphase only knows that bounding boxes overlap; each candidate is
// confirmed with an exact contact test, so begin and end follow the shapes.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/TriggerEvents.h"

namespace engine {

class Body;

class TriggerTracker {
 public:
  // After a step: compares the pairs touching now with those before.
  void update(btCollisionWorld& world);
  // The body leaves the world: its overlaps end with the next update.
  void bodyLeaving(const Body& body);
  const TriggerEvents& events() const { return events_; }

 private:
  std::vector<TriggerPair> touching_;
  std::vector<TriggerPair> pendingEnds_;
  TriggerEvents events_;
};

}  // namespace engine
