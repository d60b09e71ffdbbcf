#pragma once
#include "engine/core/Object.h"

namespace kit {

class PlayerCamera;

// The player's visible body. When it starts it tells the main camera about
// itself; its renderers (on its object and children) show while the camera
// is in third person and hide once the camera reports the return to first
// person finished (`tpswitchTime`), `hideDelay` seconds later.
class PlayerCharacter : public engine::Component {
 public:
  float hideDelay = 0.1f;
  // Hide from the main camera only, by taking the body's layer out of its
  // culling mask: other cameras (a corner view) still film the body.
  bool hideByCulling = false;
  // Game time the camera last finished returning to first person.
  float tpswitchTime = -10.0f;

  void start() override;
  void update() override;

  static void registerType(engine::TypeRegistry& r);

 private:
  void show(bool on);
  engine::Ref<PlayerCamera> camera_;
  bool shown_ = true;
};

}  // namespace kit
