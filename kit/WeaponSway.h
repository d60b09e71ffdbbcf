#pragma once
#include "engine/core/Object.h"

namespace kit {

class AimAndBob;

// Sways the hand object (its own object) in first person: it eases its own
// `localSide`/`localRaise` towards the aim-and-bob lag and puts the hand at
// its rest position plus that lag and the landing dip (`jumpAmt`). The
// camera disables it in third person and zeroes the sway when it hands
// first person back.
class WeaponSway : public engine::Component {
 public:
  float followSpeed = 8.0f;
  float localSide = 0, localRaise = 0;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  engine::Ref<AimAndBob> aim_;
  engine::Vec3 rest_{0};
};

}  // namespace kit
