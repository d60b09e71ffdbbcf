/*
 * Halves the full edge lengths into the half extents a BoxShape takes; zero edges pass, negative
 * ones do not.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Shape BoxCollider::shape() const { return Shape{BoxShape{size.get() * 0.5f}, center}; }

ShapeKey BoxCollider::shapeKey() const { return {1, center, size}; }

std::string BoxCollider::problem() const {
  const Vec3 s = size;
  return s.x < 0 || s.y < 0 || s.z < 0 ? "size must not be negative" : "";
}

}  // namespace engine
