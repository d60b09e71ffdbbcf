/*
 * Turns the size and centre into a walkable box for the bake, and registers both fields with a
 * check that refuses negative sizes.
 */
#include "engine/nav/NavWalkable.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

void NavWalkable::addFootprint(NavGeometry& geometry) const {
  // The scale is applied after the shift in code, so size stretches the box but not center.
  Mat4 m = glm::translate(transform().localToWorld(), center);
  geometry.addBox(glm::scale(m, size), NavSurface::Walkable);
}

void NavWalkable::registerType(TypeRegistry& r) {
  r.add<NavWalkable>("NavWalkable")
      .field("size", &NavWalkable::size)
      .field("center", &NavWalkable::center)
      .check([](NavWalkable& w) -> std::string {
        if (w.size.x < 0 || w.size.y < 0 || w.size.z < 0) return "size must not be negative";
        return "";
      });
}

}  // namespace engine
