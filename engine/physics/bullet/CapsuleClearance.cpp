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
  // In the box's space, the capsule's axis sweeps a parallelogram: its
  // centre, its axis and its motion. The swept capsule is that grown by the
  // radius, so a gap wider than the radius between the parallelogram and
  // the box along any direction is a gap to all of it.
  const btMatrix3x3& basis = box.getBasis();
  const btVector3 centre = box.invXform(pose.getOrigin() + motion / 2);
  const btVector3 axis = (pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight()) * basis;
  const btVector3 move = motion * basis;
  const btScalar reach = capsule.getRadius() + clearance;
  auto apart = [&](const btVector3& n) {
    const btScalar boxReach = btFabs(half.x() * n.x()) + btFabs(half.y() * n.y()) + btFabs(half.z() * n.z());
    const btScalar sweptReach = btFabs(axis.dot(n)) + btFabs(move.dot(n)) / 2;
    return btFabs(centre.dot(n)) - boxReach - sweptReach > reach;
  };
  const btVector3 faces[3] = {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, 1)};
  for (const btVector3& face : faces)
    if (apart(face)) return true;
  // Past a box's edge or corner the gap may lie across the sweep: the
  // parallelogram's normal and its edges crossed with the box's.
  const btVector3 across[7] = {axis.cross(move),     faces[0].cross(axis), faces[1].cross(axis), faces[2].cross(axis),
                               faces[0].cross(move), faces[1].cross(move), faces[2].cross(move)};
  for (const btVector3& n : across) {
    const btScalar length2 = n.length2();
    if (length2 > btScalar(1e-8) && apart(n / btSqrt(length2))) return true;
  }
  return false;
}

}  // namespace engine
