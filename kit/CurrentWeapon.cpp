/*
 * Turns the held state of the fire button into two timestamps, one for the press and one for the
 * release. Each update compares this frame's state with the one remembered from the last update.
 * The input comes from the object tagged Player, and start() throws when there is none.
 */
#include "kit/CurrentWeapon.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "kit/InputState.h"

namespace kit {

void CurrentWeapon::start() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) throw engine::ContentError("CurrentWeapon on '" + object().path() + "': no object tagged Player");
  input_ = &player->get<InputState>();
}

void CurrentWeapon::update() {
  input_->refresh();
  const float now = static_cast<float>(clock().time());
  if (input_->fireHold && !firing_) shootStartTime = now;
  if (!input_->fireHold && firing_) releaseTimer = now;
  // Stored last, because both tests above need the previous state; a button held for many frames
  // therefore stamps shootStartTime once.
  firing_ = input_->fireHold;
}

void CurrentWeapon::registerType(engine::TypeRegistry& r) {
  r.add<CurrentWeapon>("CurrentWeapon")
      .field("fpZoomForTp", &CurrentWeapon::fpZoomForTp)
      .field("readyTimeAmt", &CurrentWeapon::readyTimeAmt)
      .field("meleeSwingDelay", &CurrentWeapon::meleeSwingDelay)
      .field("silentShots", &CurrentWeapon::silentShots)
      .check([](CurrentWeapon& w) -> std::string {
        return w.readyTimeAmt < 0 || w.meleeSwingDelay < 0 ? "readyTimeAmt and meleeSwingDelay must not be negative"
                                                           : "";
      });
}

}  // namespace kit
