#include "engine/physics/bullet/CapsuleClearance.h"

#include <algorithm>

namespace engine {

bool clearOfBox(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& motion,
                const btCollisionObject& object, btScalar clearance) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  // The box with its margin holds all of Bullet's rounded box.
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& box = object.getWorldTransform();
  const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
  // The ends of the capsule's axis where it starts and where it stops, in
  // the box's space: the axis lies within the box they span all the way,
  // so a gap between that and the box on any axis is a gap to all of it.
  const btVector3& start = pose.getOrigin();
  const btVector3 ends[4] = {box.invXform(start + axis), box.invXform(start - axis),
                             box.invXform(start + motion + axis), box.invXform(start + motion - axis)};
  const btScalar reach = capsule.getRadius() + clearance;
  for (int i = 0; i < 3; ++i) {
    btScalar lo = ends[0][i], hi = ends[0][i];
    for (const btVector3& end : ends) {
      lo = std::min(lo, end[i]);
      hi = std::max(hi, end[i]);
    }
    if (lo - half[i] > reach || -half[i] - hi > reach) return true;
  }
  return false;
}

}  // namespace engine
