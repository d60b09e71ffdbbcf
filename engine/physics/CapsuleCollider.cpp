/*
 * Builds a capsule, and a key whose leading 3 sets it apart from a box with equal numbers.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

Shape CapsuleCollider::shape() const { return Shape{CapsuleShape{radius, height}, center}; }

ShapeKey CapsuleCollider::shapeKey() const { return {3, center, Vec3(radius, height, 0)}; }

std::string CapsuleCollider::problem() const {
  return radius < 0 || height < 0 ? "radius and height must not be negative" : "";
}

}  // namespace engine
