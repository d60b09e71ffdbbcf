#pragma once
#include "engine/core/Object.h"

namespace kit {

class BodyMovement;

// The walking bob of the view, as a cycle the camera scales by the
// aim-and-bob amounts: `camPosAnim` is a sideways (x) and vertical (y)
// offset in units, `camAngleAnim` a yaw (x), pitch (y) and roll (z) nudge
// in degrees per frame. The cycle runs at `bobRate` steps per second
// (faster when sprinting) and fades in and out as the player starts and
// stops walking on the ground.
class CameraAnimation : public engine::Component {
 public:
  float bobRate = 1.8f;
  float sprintRateFactor = 1.4f;
  engine::Vec2 positionBob{0.03f, 0.04f};
  engine::Vec3 angleBob{0.02f, 0.03f, 0.02f};
  float fadeSpeed = 5.0f;

  engine::Vec2 camPosAnim{0};
  engine::Vec3 camAngleAnim{0};

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<BodyMovement> body_;
  float phase_ = 0;
  float weight_ = 0;
};

}  // namespace kit
