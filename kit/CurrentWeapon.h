#pragma once
#include "engine/core/Object.h"

namespace kit {

class InputState;

// One prop the hand can carry (a child of the hand object). It notes when
// "Fire" began and ended with it in hand; the camera and NPCs read these.
class CurrentWeapon : public engine::Component {
 public:
  // Aiming with it in third person switches to a first-person scope view.
  bool fpZoomForTp = false;
  // Seconds after being taken in hand before it can be aimed.
  float readyTimeAmt = 0.4f;
  // Non-zero for a melee prop: seconds from the swing to the hit.
  float meleeSwingDelay = 0.0f;
  // Its use makes no noise NPCs could hear.
  bool silentShots = false;

  // Game times of the last start and end of "Fire" with this in hand.
  float shootStartTime = -10.0f;
  float releaseTimer = -10.0f;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<InputState> input_;
  bool firing_ = false;
};

}  // namespace kit
