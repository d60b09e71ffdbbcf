#pragma once
// Private to engine-physics: Bullet's dynamics world, less two pieces of
// per-step work that our kinematic bodies (the characters) do not need
// done again, with the same results bit for bit.
#include <btBulletDynamicsCommon.h>

#include <vector>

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

  // Bodies coming and going change the lists the two walk.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  // The bodies each of the two looks at, in Bullet's own order of them.
  // A still body that sleeps never wakes (Bullet puts it to sleep when it
  // enters, and waking leaves still bodies alone), so no step updates its
  // box: the list of those that may move leaves it out, and with it the
  // cost of asking.
  void listBodies();
  std::vector<btCollisionObject*> moving_;
  std::vector<btRigidBody*> kinematic_;
  bool listed_ = false;
};

}  // namespace engine
