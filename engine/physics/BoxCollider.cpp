/*
 * Builds a box from half the full edge lengths, and keys it by the fields that shape it.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

Shape BoxCollider::shape() const { return Shape{BoxShape{size * 0.5f}, center}; }

ShapeKey BoxCollider::shapeKey() const { return {1, center, size}; }

std::string BoxCollider::problem() const {
  return size.x < 0 || size.y < 0 || size.z < 0 ? "size must not be negative" : "";
}

}  // namespace engine
