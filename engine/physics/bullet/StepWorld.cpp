/*
 * Narrows two passes of Bullet's step, refreshing boxes and deriving kinematic velocities, to the
 * bodies that need them. Both passes read two lists of raw pointers, built on first use and kept
 * from step to step. Adding or removing a body marks the lists out of date, and the next pass
 * rebuilds them before reading a pointer.
 */
#include "engine/physics/bullet/StepWorld.h"

#include <cstring>

#include "engine/physics/bullet/Body.h"

namespace engine {

namespace {

void put(const btMatrix3x3& m, float (&out)[9]) {
  // Copies just the nine numbers, so a comparison of bytes never sees the unused fourth component
  // of Bullet's row vectors.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out[3 * row + col] = m[row][col];
}

// Bit for bit: a zero's sign may show in what Bullet works out.
bool same(const btMatrix3x3& m, const float (&kept)[9]) {
  float rows[9];
  put(m, rows);
  return std::memcmp(rows, kept, sizeof rows) == 0;
}

}  // namespace

void StepWorld::listBodies() {
  if (listed_) return;
  moving_.clear();
  kinematic_.clear();
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    btRigidBody* rigid = btRigidBody::upcast(object);
    if (object->isKinematicObject()) {
      // Kinematic bodies never join moving_, so updateAabbs refreshes their boxes only when
      // Bullet's force flag is set.
      if (rigid) kinematic_.push_back(rigid);
    } else if (!object->isStaticObject() || object->isActive()) {
      moving_.push_back(object);
    }
  }
  listed_ = true;
}

void StepWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  listBodies();
  for (btCollisionObject* object : moving_)
    if (object->isActive()) updateSingleAabb(object);
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  listBodies();
  for (btRigidBody* rigid : kinematic_) {
    if (rigid->getActivationState() == ISLAND_SLEEPING) continue;
    Body::KinematicSpin& spin = Body::of(rigid).spin();
    const btTransform& from = rigid->getInterpolationWorldTransform();
    const btTransform& to = rigid->getWorldTransform();
    float fromBasis[9];
    put(from.getBasis(), fromBasis);
    // A zero step must not reach the division below.
    const bool still = timeStep != 0 && same(to.getBasis(), fromBasis);
    // With the basis and step unchanged, the angular velocity comes out the same. A body that
    // turns in step 1 and then only slides is worked out in full in step 2, which sets known, and
    // reuses that spin from step 3.
    if (still && spin.known && spin.step == timeStep && same(to.getBasis(), spin.basis)) {
      const btVector3 angular(spin.angular[0], spin.angular[1], spin.angular[2]);
      // What btRigidBody::saveKinematicState sets, with its own arithmetic.
      const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
      rigid->setLinearVelocity(linear);
      rigid->setAngularVelocity(angular);
      rigid->setInterpolationLinearVelocity(linear);
      rigid->setInterpolationAngularVelocity(angular);
      // Comes after linear is worked out, because from refers to the very transform this
      // overwrites.
      rigid->setInterpolationWorldTransform(to);
      continue;
    }
    rigid->saveKinematicState(timeStep);
    spin.known = still;
    spin.step = timeStep;
    put(to.getBasis(), spin.basis);
    const btVector3& angular = rigid->getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis) spin.angular[axis] = angular[axis];
  }
}

void StepWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  listed_ = false;
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void StepWorld::removeCollisionObject(btCollisionObject* object) {
  listed_ = false;
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void StepWorld::addRigidBody(btRigidBody* body) {
  listed_ = false;
  btDiscreteDynamicsWorld::addRigidBody(body);
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  listed_ = false;
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void StepWorld::removeRigidBody(btRigidBody* body) {
  listed_ = false;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

}  // namespace engine
