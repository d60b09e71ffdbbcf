#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace kit {

class CurrentWeapon;
class InputState;

// The props the hand carries: every CurrentWeapon among the hand object's
// children, in child order. Exactly the one in hand is active.
class WeaponInventory : public engine::Component {
 public:
  // Index of the prop in hand at the start.
  int firstWeapon = 0;

  engine::Ref<CurrentWeapon> CurrentWeaponBehaviorComponent;
  // Game time the prop in hand was last changed.
  float switchTime = 0;
  // An off-hand throw is under way ("Grenade" is held).
  bool offhandThrowActive = false;

  void start() override;
  void update() override;
  // Takes the next prop in hand, after the last the first again.
  void NextWeapon();
  void selectWeapon(int index);

  static void registerType(engine::TypeRegistry& r);

 private:
  std::vector<engine::Ref<CurrentWeapon>> weapons_;
  engine::Ref<InputState> input_;
  int current_ = 0;
};

}  // namespace kit
