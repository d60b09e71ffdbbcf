/*
 * Builds the shape, its key and the radius check from `center` and `radius`; a zero radius passes.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

Shape SphereCollider::shape() const { return Shape{SphereShape{radius}, center}; }

ShapeKey SphereCollider::shapeKey() const { return {2, center, Vec3(radius, 0, 0)}; }

std::string SphereCollider::problem() const { return radius < 0 ? "radius must not be negative" : ""; }

}  // namespace engine
