#include "engine/physics/bullet/CapsuleClearance.h"

#include <algorithm>

namespace engine {

bool clearOfBox(const btCapsuleShape& capsule, const btTransform& pose, const btCollisionObject& object,
                btScalar clearance) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  // The box with its margin holds all of Bullet's rounded box.
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& box = object.getWorldTransform();
  const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  const btVector3 top = box.invXform(pose.getOrigin() + axis);
  const btVector3 bottom = box.invXform(pose.getOrigin() - axis);
  // The capsule's axis lies within the box spanned by its ends: a gap
  // between that and the box on any axis is a gap to every point of it.
  const btScalar reach = capsule.getRadius() + clearance;
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = std::min(top[i], bottom[i]);
    const btScalar hi = std::max(top[i], bottom[i]);
    if (lo - half[i] > reach || -half[i] - hi > reach) return true;
  }
  return false;
}

}  // namespace engine
