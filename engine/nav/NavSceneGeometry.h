#pragma once
// Private to engine-nav: what of a scene the navmesh is baked from.
#include "engine/nav/NavGeometry.h"

namespace engine {

class Scene;

// The triangles of the scene's static solid colliders, in world space,
// walkable or in the way, from the objects that are (or, in a scene just
// built, are about to be) active.
// Colliders that fail to give their shape are reported and left out.
NavGeometry collectNavGeometry(Scene& scene);

}  // namespace engine
