#pragma once
#include "engine/core/Object.h"

namespace kit {

// Keeps coordinates small in a large world: when the player (its object)
// strays farther than `threshold` units from the origin on the ground
// plane, every root object of the scene is shifted back by the player's
// horizontal position, and `worldRecenterTime` notes when, so the camera
// can jump with the world instead of smoothing across the shift.
class WorldRecentre : public engine::Component {
 public:
  float threshold = 1000.0f;
  // Game time of the last shift; -1: never.
  float worldRecenterTime = -1.0f;

  void update() override;

  static void registerType(engine::TypeRegistry& r);
};

}  // namespace kit
