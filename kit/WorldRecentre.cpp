/*
 * Moves the whole scene back under the player once he is too far out, then brings physics up to
 * date.
 */
#include "kit/WorldRecentre.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

namespace kit {

void WorldRecentre::update() {
  const engine::Vec3 p = transform().position();
  // Height stays: a player at (1200, 5, 0) gives the shift (-1200, 0, 0), beyond the default 1000.
  const engine::Vec3 shift(-p.x, 0, -p.z);
  if (glm::length(shift) <= threshold) return;
  for (auto& root : scene().roots()) root->transform().translate(shift);
  scene().service<engine::Physics>().syncTransforms();
  worldRecenterTime = static_cast<float>(clock().time());
}

void WorldRecentre::registerType(engine::TypeRegistry& r) {
  r.add<WorldRecentre>("WorldRecentre").field("threshold", &WorldRecentre::threshold);
}

}  // namespace kit
