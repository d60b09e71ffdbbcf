#include "engine/physics/bullet/StepWorld.h"

#include "engine/physics/bullet/Body.h"

namespace engine {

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
    const bool still = timeStep != 0 && from.getBasis() == to.getBasis();
    if (still && spin.known && spin.step == timeStep && spin.basis == to.getBasis()) {
      // What btRigidBody::saveKinematicState sets, with its own arithmetic.
      const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
      rigid->setLinearVelocity(linear);
      rigid->setAngularVelocity(spin.angular);
      rigid->setInterpolationLinearVelocity(linear);
      rigid->setInterpolationAngularVelocity(spin.angular);
      rigid->setInterpolationWorldTransform(to);
      continue;
    }
    rigid->saveKinematicState(timeStep);
    spin.known = still;
    spin.step = timeStep;
    spin.basis = to.getBasis();
    spin.angular = rigid->getAngularVelocity();
  }
}

}  // namespace engine
