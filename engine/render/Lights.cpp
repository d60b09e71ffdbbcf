/*
 * Sorts scene lights into ambient, sun and points by the text of lightType; unknown text makes a
 * point light.
 */
#include "engine/render/Lights.h"

#include "engine/core/Light.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

bool addSceneLight(Lights& lights, const Light& light, bool& ambientSet) {
  const Transform& t = light.object().transform();
  const glm::vec3 colour(light.color);
  if (light.lightType == "Ambient") {
    // Adds to whatever the caller left there, 0.25 in a fresh Lights, so the starting value must
    // be set beforehand.
    lights.ambient += colour * light.intensity;
    ambientSet = true;
    return false;
  }
  if (light.lightType == "Directional") {
    if (!lights.sun) lights.sun = DirectionalLight{t.forward(), colour, light.intensity};
    return false;
  }
  lights.points.push_back({t.position(), colour, light.intensity, light.range});
  return true;
}

}  // namespace engine
