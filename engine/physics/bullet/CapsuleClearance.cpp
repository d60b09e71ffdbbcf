#include "engine/physics/bullet/CapsuleClearance.h"

#include <algorithm>

namespace engine {
namespace {

// The object's one box and where it stands: a box collider set off from its
// object's origin is a compound of that box alone. Null for other shapes.
const btBoxShape* soleBox(const btCollisionObject& object, btTransform& pose) {
  const btCollisionShape* shape = object.getCollisionShape();
  pose = object.getWorldTransform();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return static_cast<const btBoxShape*>(shape);
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  if (compound->getNumChildShapes() != 1) return nullptr;
  const btCollisionShape* child = compound->getChildShape(0);
  if (child->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
  pose *= compound->getChildTransform(0);
  return static_cast<const btBoxShape*>(child);
}

}  // namespace

bool clearOfBox(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& motion,
                const btCollisionObject& object, btScalar clearance) {
  btTransform box;
  const btBoxShape* shape = soleBox(object, box);
  if (!shape) return false;
  // The box with its margin holds all of Bullet's rounded box.
  const btVector3 half = shape->getHalfExtentsWithMargin();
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
