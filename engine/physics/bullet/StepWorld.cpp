#include "engine/physics/bullet/StepWorld.h"

#include <cstring>

#include "engine/physics/bullet/Body.h"

namespace engine {

namespace {

void put(const btMatrix3x3& m, float (&out)[9]) {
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

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (object->isKinematicObject()) continue;
    if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* rigid = btRigidBody::upcast(m_collisionObjects[i]);
    if (!rigid || rigid->getActivationState() == ISLAND_SLEEPING || !rigid->isKinematicObject()) continue;
    Body::KinematicSpin& spin = Body::of(rigid).spin();
    const btTransform& from = rigid->getInterpolationWorldTransform();
    const btTransform& to = rigid->getWorldTransform();
    float fromBasis[9];
    put(from.getBasis(), fromBasis);
    const bool still = timeStep != 0 && same(to.getBasis(), fromBasis);
    if (still && spin.known && spin.step == timeStep && same(to.getBasis(), spin.basis)) {
      const btVector3 angular(spin.angular[0], spin.angular[1], spin.angular[2]);
      // What btRigidBody::saveKinematicState sets, with its own arithmetic.
      const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
      rigid->setLinearVelocity(linear);
      rigid->setAngularVelocity(angular);
      rigid->setInterpolationLinearVelocity(linear);
      rigid->setInterpolationAngularVelocity(angular);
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

}  // namespace engine
