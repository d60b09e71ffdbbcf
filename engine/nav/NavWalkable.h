#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct NavGeometry;
class TypeRegistry;

// Marks a piece of floor for the navmesh bake. On an object with static
// colliders it makes them walkable; on an object without any it stands for
// a box of `size` around `center`, in the object's own space (a size of 0
// in y makes it a flat plane).
class NavWalkable : public Component {
 public:
  Vec3 size{1, 1, 1};
  Vec3 center{0, 0, 0};

  // Adds the footprint box, placed by the object's transform.
  void addFootprint(NavGeometry& geometry) const;

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
