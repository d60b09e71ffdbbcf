#pragma once
// Private to engine-physics: Bullet's dynamics world, less two pieces of
// per-step work that our kinematic bodies (the characters) do not need
// done again, with the same results bit for bit.
#include <btBulletDynamicsCommon.h>

namespace engine {

class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // A kinematic body's box is brought up to date wherever its pose or
  // shape is set (PhysicsWorld::setPose, a change of shape, entering the
  // world), and nothing in a step moves it: only the others are updated.
  void updateAabbs() override;
  // Bullet works out each kinematic body's velocities from its last two
  // poses. A body that did not turn since a step in which it did not turn
  // either gets the same spin as then, without working it out again.
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace engine
