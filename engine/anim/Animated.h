#pragma once
#include "engine/core/Component.h"

namespace engine {

// A component the animation system moves on once per frame, after update
// and the due sequences, while it is active and enabled.
class Animated : public Component {
 public:
  // dt: the frame's scaled time in seconds.
  virtual void animate(float dt) = 0;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void leaveSystem();
};

}  // namespace engine
