#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace kit {

// The player's health where NPCs shoot at him: each hit takes its damage,
// shows on `healthText` and flashes `hurtFlash` (a screen overlay) for a
// moment. At no health left he is put back at `respawnAt` with full health.
class PlayerHealth : public engine::Component {
 public:
  float maxHitPoints = 100;
  float hitPoints = 100;
  engine::Ref<engine::Text> healthText;
  engine::Ref<engine::Object> hurtFlash;
  float flashTime = 0.2f;
  engine::Ref<engine::Object> respawnAt;

  void start() override;
  void ApplyDamage(float amount);
  void HideFlash();

  static void registerType(engine::TypeRegistry& r);

 private:
  void show();
  void respawn();
};

}  // namespace kit
