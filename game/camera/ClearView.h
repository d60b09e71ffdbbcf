#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Keeps a view that hangs off a character out of the walls. The camera
// stays where the scene put it beside its parent unless something on the
// blocking layers stands between the parent's eye point and that place;
// then it comes in front of it. A catch in the hallway or against a wall
// still shows the teacher, not the wallpaper.
class ClearView : public engine::Component {
 public:
  // The eye point, above the parent's origin.
  float eyeHeight = 1.6f;
  // Bit per layer: what the view cannot pass through.
  int blockMask = 0;
  // How far the camera keeps from what blocks it.
  float padding = 0.2f;

  void start() override;
  void update() override;
  static void registerType(engine::TypeRegistry& r);

 private:
  // Where the scene put the camera, in its parent's space.
  engine::Vec3 home_{0};
};

}  // namespace game
