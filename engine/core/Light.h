#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A light of the scene, of one of three kinds (`lightType`):
// "Directional" shines along its object's forward axis everywhere; "Point"
// shines from its object's position up to `range` metres, fading towards
// it; "Ambient" adds its colour evenly to every surface (without one the
// window build uses a soft grey).
class Light : public Component {
 public:
  std::string lightType = "Point";
  Vec4 color{1, 1, 1, 1};
  float intensity = 1.0f;
  float range = 10.0f;

  // The renderer lights with the live ones (liveList<Light>).
  void onEnable() override;
  void onDisable() override;

  static void registerType(TypeRegistry& r);
};

}  // namespace engine
