/*
 * Keeps the player's health between zero and its maximum as hits arrive. A hit lowers it, starts
 * the flash, respawns the player if nothing is left, and then refreshes the text.
 */
#include "kit/PlayerHealth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"

namespace kit {

void PlayerHealth::start() {
  hitPoints = maxHitPoints;
  show();
}

void PlayerHealth::ApplyDamage(float amount) {
  // Excess damage is cut off: 10 points less 25 gives 0, not -15.
  hitPoints = std::max(0.0f, hitPoints - amount);
  if (hurtFlash) {
    hurtFlash->setActive(true);
    invoke("HideFlash", flashTime);
  }
  if (hitPoints <= 0) respawn();
  // Comes after the respawn, so a fatal hit shows the refilled health.
  show();
}

void PlayerHealth::HideFlash() {
  if (hurtFlash) hurtFlash->setActive(false);
}

void PlayerHealth::respawn() {
  hitPoints = maxHitPoints;
  // Without a respawn point the health is still refilled, but the player stays where he is.
  if (!respawnAt) return;
  transform().setPosition(respawnAt->transform().position());
  transform().setRotation(respawnAt->transform().rotation());
}

void PlayerHealth::show() {
  // Rounds up, so 0.4 points left read as 1, not 0.
  if (healthText) healthText->setText("HEALTH " + std::to_string(static_cast<int>(std::ceil(hitPoints))));
}

void PlayerHealth::registerType(engine::TypeRegistry& r) {
  r.add<PlayerHealth>("PlayerHealth")
      .field("maxHitPoints", &PlayerHealth::maxHitPoints)
      .field("healthText", &PlayerHealth::healthText)
      .field("hurtFlash", &PlayerHealth::hurtFlash)
      .field("flashTime", &PlayerHealth::flashTime)
      .field("respawnAt", &PlayerHealth::respawnAt)
      .op("HideFlash", &PlayerHealth::HideFlash)
      .check([](PlayerHealth& h) -> std::string { return h.maxHitPoints > 0 ? "" : "maxHitPoints must be positive"; });
}

}  // namespace kit
